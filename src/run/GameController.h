#pragma once
// The run controller: puts the selected car into the scene, shows the controls of the steering
// mode, sets up the power-up panel, counters and armour, starts the run music and fades the
// loading picture out; during the run it swings the world bends, smooths the button steering,
// runs the power-up timer bar and handles the camera, steering, power-up and skid controls.
// The same class owns the run's screens, counters and its win and fail rules.
#include <array>
#include <string_view>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "profile/PowerUps.h"
#include "profile/comunication.h"
#include "run/RunScore.h"

class CarController;
class PopUpText;
class Level_Generator;
class GameplayUIAnim;

class GameController : public eng::Behaviour {
public:
    static inline GameController* ins = nullptr;

    // Curved world.
    eng::CurvedWorldController* curvedController = nullptr;
    float horizontalShift = 0.f;
    float verticalShift = 0.f;
    bool hShift = false;
    bool vShift = false;

    // Car and track.
    CarController* carScr = nullptr;
    eng::SceneObject* carControllerParent = nullptr;
    std::vector<const eng::Template*> car1, car2, car3, car4, car5;
    eng::SceneObject* carOBJ = nullptr;
    eng::Vec3 posFR{0.f}, posFL{0.f}, posRR{0.f}, posRL{0.f};
    float skidLimit = 0.f;
    Level_Generator* trackScr = nullptr;
    float trackSpeed = 0.f;
    // How far the car's shadow spreads past its body's footprint (a scene value).
    float shadowSpread = 1.f;

    // Controls and steering.
    eng::SceneObject* gamePlay_Panel = nullptr;
    eng::SceneObject* controlBtnTilt = nullptr;
    eng::SceneObject* controlBtnLeft = nullptr;
    eng::SceneObject* controlBtnRight = nullptr;
    eng::SceneObject* controlBtnBrake = nullptr;
    float xIn = 0.f;
    std::vector<eng::VirtualCamera*> vCams;
    int vCamID = 0;
    eng::SceneObject* wind = nullptr;

    // Fade-in.
    eng::Image* fader = nullptr;
    std::vector<const eng::Picture*> lbgs;
    float fBr = 0.f;
    bool isFading = false;

    // Power-ups and timer bar.
    eng::SceneObject* steadyBtnPanel = nullptr;
    // One button and count label per power-up, in the power-up table's order.
    std::array<eng::Button*, kPowerUpCount> powerUpBtns{};
    std::array<eng::Text*, kPowerUpCount> powerUpCountTxts{};
    eng::Animator* sb_anim = nullptr;
    bool isSBActive = false;
    eng::SceneObject* steadyBar = nullptr;
    eng::Image* steadyBarFront = nullptr;
    float t = 0.f;
    float steadyTimmer = 0.f;
    bool isSteadyBarActive = false;

    // Run counters and bars.
    eng::Text* gemsCounter = nullptr;
    eng::Text* overtakeCounter = nullptr;
    eng::Image* levelBar = nullptr;
    eng::Image* armourhBar = nullptr;
    int curruntGemCount = 0;
    int curruntOvertakeCount = 0;
    int quarvelShashka = 0;
    float curruntArmour = 0.f;
    float armourStrength = 0.f;
    float totalCollectableItems = 0.f;
    float curruntCollectableItems = 0.f;
    GameplayUIAnim* GPUI_Anim = nullptr;
    eng::SceneObject* pause_Panel = nullptr;
    eng::SceneObject* winner_Panel = nullptr;
    eng::SceneObject* failed_Panel = nullptr;
    eng::SceneObject* targetPanel = nullptr;
    eng::Text* targetMission_Gems = nullptr;
    int curruntSceneID = 0;

    // How the run ended; the first outcome stands (a win and a fatal hit in one physics step
    // keep the one that came first).
    enum class RunEnd { None, Won, ArmourGone, OffRoad };
    RunEnd runEnd() const { return runEnd_; }

    // The RUN OVER panel: why the run ended and its counts; the popup RETRY shows when the tank
    // is too low for another run.
    eng::Text* failedReason = nullptr;
    eng::Text* failedGems = nullptr;
    eng::Text* failedPasses = nullptr;
    eng::SceneObject* retryFuelPopup = nullptr;

    // The run's score beside its mission (rules from the scene), and what shows it: the
    // speedometer and distance, the chain call-out beside the car, the mission card's passes.
    RunScore score;
    eng::Text* speedText = nullptr;
    eng::Text* distanceText = nullptr;
    eng::Text* chainText = nullptr;
    PopUpText* chainPop = nullptr;
    eng::Text* targetMission_Passes = nullptr;  // hidden with its line when the mission has none

    // The lines under a results panel's own texts and buttons.
    struct ResultLines {
        eng::Text* score = nullptr;
        eng::SceneObject* newBest = nullptr;  // shown only when the score beat the best
        eng::Text* best = nullptr;
        eng::Text* distance = nullptr;
        eng::Text* bestChain = nullptr;
        eng::Text* laneGems = nullptr;
        eng::Text* bonusGems = nullptr;
        eng::Text* allGems = nullptr;
        eng::Text* level = nullptr;
    };
    ResultLines winResults, failResults;
    eng::Text* winGemsThisRun = nullptr;  // "Gems this run: N" under the win message

    // Watching a run again: the bar over everything while a recording plays (with its way
    // out), and the results panels' WATCH and SHARE buttons, shown where they can work.
    eng::SceneObject* watchBar = nullptr;
    eng::Text* watchStatus = nullptr;
    std::vector<eng::SceneObject*> watchButtons;
    std::vector<eng::SceneObject*> shareButtons;

    // The road's speed against the run's normal speed (1 cruising, lower under the brake and
    // the power-ups), and whether the brake is held: what the speed cues follow.
    float SpeedShare() const;
    bool braking() const { return braking_; }
    // The best score and chain as they stood when this run ended (valid once it has).
    const RunScore::Bests& bests() const { return bests_; }

    // Whether this run scene opens with the mission target panel (a scene setting).
    bool opensWithTargetPanel = false;
    // Build index of the first run scene: "replay" from the last track starts over there.
    int firstRunScene = 0;

    // Bound to controls.
    void Btn_Turn_Down(int i);
    void Btn_CameraSwith();
    void Btn_Steady();
    void StartSkiding(bool isStart);

    // Screens, counters and outcome.
    void ChangeScreens(std::string_view sName);
    void UpdateGameplayUI();
    // The HUD's gem and pass counters against the mission's targets.
    void ShowMissionCounters();
    void UpdateHurdleUI(bool isHurdle);
    void PlaySoundFX(std::string_view sName);
    void DoubleGems();
    void PlayInterstitialAd();
    // RUN OVER: the same run scene again, through the loading screen, for the fuel a start
    // from the garage costs; with too little fuel, "fuel" and the popup instead.
    void Btn_Retry();
    void CloseFuelPopup();
    // This run again, from its start, on a copy of the player (nothing of it is saved).
    void Btn_Watch();
    // The browser's clipboard gets a link that plays this run in any browser.
    void Btn_Share();
    // Out of a watch, back to the garage.
    void Btn_LeaveWatch();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(eng::Inspector& out) const override;
    // What the run scene must give the controller; the power-up buttons, their labels and the
    // timer bar's fill are found at start, the car model is spawned then.
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(curvedController, "curvedController");
        w.Need(carScr, "carScr");
        w.NeedAll(car1, "car1");
        w.NeedAll(car2, "car2");
        w.NeedAll(car3, "car3");
        w.NeedAll(car4, "car4");
        w.NeedAll(car5, "car5");
        w.Need(gamePlay_Panel, "gamePlay_Panel");
        w.Need(controlBtnTilt, "controlBtnTilt");
        w.Need(controlBtnLeft, "controlBtnLeft");
        w.Need(controlBtnRight, "controlBtnRight");
        w.Need(controlBtnBrake, "controlBtnBrake");
        w.NeedAll(vCams, "vCams");
        w.Need(fader, "fader");
        w.NeedAll(lbgs, "lbgs");
        w.Need(steadyBtnPanel, "steadyBtnPanel");
        w.Need(steadyBar, "steadyBar");
        w.Need(gemsCounter, "gemsCounter");
        w.Need(overtakeCounter, "overtakeCounter");
        w.Need(levelBar, "levelBar");
        w.Need(armourhBar, "armourhBar");
        w.Need(GPUI_Anim, "GPUI_Anim");
        w.Need(pause_Panel, "pause_Panel");
        w.Need(winner_Panel, "winner_Panel");
        w.Need(failed_Panel, "failed_Panel");
        w.Need(targetPanel, "targetPanel");
        w.Need(targetMission_Gems, "targetMission_Gems");
    }

private:
    // Sets a label the scene may have left out.
    static void SetText(eng::Text* label, std::string_view text);
    static comunication* Profile() { return comunication::InfoControl; }
    // The fader shows the picture the loading screen chose (profile's loadingID).
    void ShowLoadingPicture();
    void LoadMyCar(int carCatagory, int carIndex);
    void ActivateSteadyBar(float sTime);
    void UsePowerUp(int id);
    eng::Routine TargetPanelDelay();

    // One row per screen name; see ChangeScreens.
    struct Screen {
        std::string_view name;
        void (GameController::*apply)();
    };
    static const Screen kScreens[];
    void ScreenTarget();
    void ScreenGame();
    void ScreenPause();
    void ScreenWin();
    void ScreenFail();
    void ScreenGarage();
    void ScreenReplay();
    void ScreenDouble();

    void StopCarSounds(bool engineToo);
    void RequestInterstitialAd();
    void RequestRewardedAd();
    void LeaveRun(int scene);  // through the loading screen to this scene index
    void StopPowerUpTick();

    // The HUD's speed and distance, rewritten only when a shown number changes.
    void UpdateSpeedReadout();
    void ScorePass();
    // Where the rising chain sound goes, once the sound table has one.
    void PlayChainSound(int chain);
    void ShowResults(const ResultLines& lines, int levelReached);
    void ShowWatchButtons();
    int shownKmh_ = -1;
    int shownDistance_ = -1;
    int shownChain_ = 0;
    bool braking_ = false;
    RunScore::Bests bests_;

    RunEnd runEnd_ = RunEnd::None;
    bool armourGone_ = false;
    bool retryPending_ = false;
    bool paused_ = false;
};
