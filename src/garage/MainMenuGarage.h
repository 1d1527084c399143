#pragma once
// The garage controller: owns every panel of the main-menu scene and every handler bound to its
// controls. Screens, settings and the start of a run (MainMenuGarageScreens.cpp); the car
// catalogue and unlocking (MainMenuGarageCatalogue.cpp); fuel, the daily bonus, the shop and
// the advert buttons (MainMenuGarageRewards.cpp).
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "profile/PowerUps.h"

class Stage_Controller;
class comunication;

// Texts and figures the garage shares between its files and with its tests.
namespace garage_names {
inline constexpr std::string_view kPrivacyKey = "pp";
inline constexpr int kFullTank = 11;
inline constexpr int kDailyGems = 100;
inline constexpr int kRefillPrice = 100;
inline constexpr int kLastCategory = 4;  // the test drive; 0 to 3 are the shop's categories
// Advert place names the rewards act on, and the gems a video gives.
inline constexpr std::string_view kFuelPlace = "fuel10";
inline constexpr std::string_view kGemsPlace = "gem100";
inline constexpr int kAdvertGems = 100;
inline constexpr std::string_view kNoVideoText = "No video available";
// What the notice says when a shop or refill press is refused.
inline constexpr std::string_view kTankFullText = "Your tank is already full";
inline constexpr std::string_view kNotEnoughGemsText = "Not enough gems";
// The day-reward ladder: the index of the next day to claim, and when the last one was claimed
// (a date-time text like the save record's).
inline constexpr std::string_view kDayRewardNextKey = "dayRewardNext";
inline constexpr std::string_view kDayRewardLastKey = "dayRewardLast";
// When a build without adverts last gave a stranded player a free tank (a date-time text).
inline constexpr std::string_view kFreeTankLastKey = "freeTankLast";

// A button that can be pressed but cannot act right now: one dark grey, faded, whatever its own
// colour (a bright button greyed by its own shade would still look lit), yet still pressed so
// that it can say why.
inline eng::Color UnusableLook(eng::Color c) { return {0.24f, 0.25f, 0.27f, c.a * 0.6f}; }

// A reward stamp more than a day ahead of now was not written by today's clock (a clock once set
// forward, an edited save); left alone it would hold its reward back until that date.
inline bool StampFarAhead(const eng::DateTime& stamp, const eng::DateTime& now) {
    return stamp - now > eng::DateTime::kDay;
}
}  // namespace garage_names

class MainMenuGarage : public eng::Behaviour {
public:
    // ---- Screens and settings -------------------------------------------------------------
    Stage_Controller* stageController = nullptr;
    eng::SceneObject* privacyPolicyPopup = nullptr;
    std::string privacyURL;
    std::string termsURL;
    eng::SceneObject* quitPanel = nullptr;

private:
    eng::Text* quitMessageTxt = nullptr;

public:
    std::vector<std::string> quitMessages;
    eng::SceneObject* mainMenuPanel = nullptr;
    eng::SceneObject* steadyButtonPanel = nullptr;

private:
    eng::Animator* steadyBtnAnim = nullptr;
    bool isSBActive = false;
    bool isStartPending = false;  // a run was started and waits for the loading screen

public:
    eng::SceneObject* fuelPopup = nullptr;
    // Also the catalogue's: child 1 the offer view, child 2 the result view.
    eng::SceneObject* unlockCarPanel = nullptr;
    eng::Text* txtGemCounter = nullptr;
    eng::SceneObject* dailyRewardPanel = nullptr;
    eng::SceneObject* shopPanel = nullptr;
    eng::SceneObject* settingPanel = nullptr;
    eng::Slider* volumeSlider = nullptr;
    eng::Slider* vibrationSlider = nullptr;
    eng::Slider* controlsSlider = nullptr;
    eng::Slider* qualitySlider = nullptr;
    eng::SceneObject* powerUpPanel = nullptr;
    // One info box per power-up, in the table's order; each box's child 0 is its text.
    std::array<eng::SceneObject*, kPowerUpCount> powerUpBoxes{};

    // ---- Car catalogue ----------------------------------------------------------------------
private:
    bool isCarLock = false;

public:
    std::vector<eng::Button*> catBtns;
    eng::Button* c1Button = nullptr;
    eng::Button* c2Button = nullptr;
    eng::Button* c3Button = nullptr;
    eng::Button* c4Button = nullptr;
    eng::Image* car1 = nullptr;
    eng::Image* car2 = nullptr;
    eng::Image* car3 = nullptr;
    eng::Image* car4 = nullptr;
    eng::Image* tdCar1 = nullptr;
    eng::Image* tdCar2 = nullptr;
    eng::Image* tdCar3 = nullptr;
    eng::Image* tdCar4 = nullptr;
    eng::Image* tdCar5 = nullptr;
    eng::Image* tdCar6 = nullptr;
    eng::Image* tdCar7 = nullptr;
    eng::Image* tdCar8 = nullptr;
    eng::Image* tdCar9 = nullptr;
    eng::Image* tdCar10 = nullptr;
    eng::Image* tdCar11 = nullptr;
    eng::Image* tdCar12 = nullptr;
    eng::Image* armourBar = nullptr;
    eng::Image* healthBar = nullptr;
    eng::Image* SpeedBar = nullptr;

private:
    float c1Armour = 0.f, c2Armour = 0.f, c3Armour = 0.f, c4Armour = 0.f;
    float c1Health = 0.f, c2Health = 0.f, c3Health = 0.f, c4Health = 0.f;
    float c1Speed = 0.f, c2Speed = 0.f, c3Speed = 0.f, c4Speed = 0.f;

public:
    std::vector<const eng::Picture*> c1Sprites;
    std::vector<const eng::Picture*> c2Sprites;
    std::vector<const eng::Picture*> c3Sprites;
    std::vector<const eng::Picture*> c4Sprites;
    std::vector<const eng::Picture*> c5Sprites;
    eng::Text* c1Price_txt = nullptr;
    eng::Text* c2Price_txt = nullptr;
    eng::Text* c3Price_txt = nullptr;
    eng::Text* c4Price_txt = nullptr;

private:
    float c1c2Price = 0.f, c1c3Price = 0.f, c1c4Price = 0.f;
    float c2c1Price = 0.f, c2c2Price = 0.f, c2c3Price = 0.f, c2c4Price = 0.f;
    float c3c1Price = 0.f, c3c2Price = 0.f, c3c3Price = 0.f, c3c4Price = 0.f;
    float c4c1Price = 0.f, c4c2Price = 0.f, c4c3Price = 0.f, c4c4Price = 0.f;

    // ---- Fuel, daily reward and advert rewards ------------------------------------------------
public:
    std::string callFrom;

private:
    int remainingFuelCount = 0;

public:
    eng::SceneObject* fuelCounter = nullptr;
    std::vector<eng::SceneObject*> vedioLock;
    eng::SceneObject* start_Btn = nullptr;

    // ---- Scene parts beyond the catalogue's and the rewards' own -----------------------------
    eng::Text* fuelCountText = nullptr;          // the fuel count in figures, beside the pips
    eng::Image* unlockCarPicture = nullptr;      // the offer's picture of the car it offers
    std::vector<std::string> carNames;           // each car's own name: category c, car i at 4c + i
    std::vector<eng::Button*> dayButtons;        // the seven day buttons, day index order
    std::vector<eng::Text*> dayStatusLabels;     // under each day's gift: claimed, due, tomorrow
    std::vector<eng::Button*> advertButtons;     // every button that shows the rewarded video
    eng::SceneObject* noVideoNotice = nullptr;   // says for a moment why a press did nothing; child 0 its text
    std::vector<eng::Button*> refillButtons;     // the buttons that buy a full tank for gems
    eng::SceneObject* freeTankButton = nullptr;  // a build without adverts: a stranded player's daily tank

private:
    std::string currentScreen;                   // the name ChangeScreen last selected
    std::vector<eng::Color> dayButtonColours;    // the buttons' own colours, for the usable look
    std::vector<eng::Color> advertButtonColours;
    std::vector<eng::Color> refillButtonColours;
    int advertLook = -1;                         // the look drawn: -1 none yet, 0 unusable, 1 usable

public:

    // ---- Operations ----------------------------------------------------------------------------
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ChangeScreen(std::string_view sName);
    // Whether a garage screen of that name exists (the panels' builder checks its buttons).
    static bool IsScreen(std::string_view sName);
    void Btn_Quit(bool isQuit);
    void Slider_Volume(int id);
    void Btn_SaveSettings();
    void BtnAcceptPrivacy(int i);
    void Btn_Start();
    void Btn_Steady();
    void PlaySoundFX(std::string_view sName);

    void Btn_CarCatagorySelection(int catagoryID);
    void Btn_CarIDSelection(int carID);

    void DailyCheck();
    void Btn_DailyReward(int dayNo);
    void Btn_BuyFuel();
    void Btn_BuyFuel(bool isGems);
    void Btn_BuyPowerUps(int id);
    void Btn_ShowRewardAd(std::string_view callingFrom);
    void Btn_ShowSkipableAds();
    void RewaredAds();
    void Lets_TryBtn();
    // Reward handlers for completed adverts: the advert buttons' videos report to GiveReward.
    void GiveReward(bool success, std::string_view info);
    void GiveThisReward(bool success, std::string_view info);
    // The stranded player's free tank in a build without adverts, at most once a day.
    void Btn_FreeTank();

    bool steadyActive() const { return isSBActive; }
    void Inspect(eng::Inspector& out) const override;
    void CheckWiring(eng::Wiring& w) const override;

private:
    // What the back key does on a screen.
    enum class Back { ToMain, AskToQuit, AnswerNo };
    // One row per garage screen: its name, the panel it shows (and that panel's field name, for
    // the wiring check), the power-up whose info box inside that panel it shows too (or -1),
    // what back does there, and what entering it does before it shows (or nothing). Every panel
    // of the table is hidden when another screen opens, and the scene must give each one. The
    // power-up screens are made from the power-up table.
    struct Screen {
        std::string_view name;
        eng::SceneObject* MainMenuGarage::*panel = nullptr;
        const char* panelField = "";
        int powerUp = -1;
        Back back = Back::ToMain;
        void (MainMenuGarage::*enter)() = nullptr;
    };
    static std::span<const Screen> Screens();
    static const Screen* FindScreen(std::string_view sName);
    void EnterQuit();
    void EnterPowerUp(int id);
    void EnterLock();

    // Screens and settings.
    void RefreshGemCounter();
    void LoadSettingsSliders();
    eng::Routine LoadLevel();

    // Catalogue.
    void DrawCarStats();
    void SetCarPrices();
    bool CheckCarLock(int catagoryID, int carID);
    bool SelectedCarDrivable();
    bool RefuseChoiceWhileStarting();
    void UpdateCarStat();
    void UpdateStage();
    void UpdateArmour(int carIndex);
    void UpdateUnlockButtonUI(int catagoryID, int carIndex);
    void UpdateCarDetailPanel(int catagoryID, int carIndex);
    void BtnUnlockCar(float carAmount, int catagoryID, int carIndex, const std::string& carName);
    std::string CarName(int catagoryID, int carIndex) const;
    float ArmourOfSlot(int slot) const;
    float HealthOfSlot(int slot) const;
    float SpeedOfSlot(int slot) const;
    float PriceOf(int catagoryID, int carIndex) const;

    // Fuel and rewards.
    void UpdateFuelCounter();
    bool isRewardReady();
    void GiveDayReward(int dayNo);
    bool GiveAdvertDayReward(std::string_view place);
    int NextRewardDay();
    bool DayRewardDue();
    void RefreshDayButtons();
    bool RewardedVideoReady() const;
    void RefreshAdvertButtons();
    void ShowNoVideo();
    void ShowNotice(std::string_view text);
    void RefuseRefill();
    bool Stranded() const;
    bool FreeTankDue();
    void RefreshFuelButtons();
};
