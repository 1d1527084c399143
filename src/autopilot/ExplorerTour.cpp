// The explorer's tour: what a thorough player does on a first start and the week after, in
// order, and the screens that tour must have shown.
#include <array>
#include <string>
#include <utility>

#include "autopilot/Explorer.h"
#include "autopilot/PowerUpLabels.h"
#include "ads/AdsManager.h"
#include "garage/MainMenuGarage.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "profile/PowerUps.h"
#include "run/GameController.h"

namespace autopilot {
namespace {

using Op = TourStep::Op;

constexpr float kQuick = 4.f;   // a control that is there at once or not at all
constexpr float kGlance = 1.2f; // a look at an end screen that is already up: a look or two
// A run's end either way.
constexpr std::string_view kRunEnds = "Run over: |Winner New Level: ";
constexpr float kRunToEnd = 150.f;
constexpr int kLadderDays = 7;

void Add(std::vector<TourStep>& t, Op op, std::string_view label = {}, float value = 0.f, float timeout = 20.f) {
    t.push_back({op, label, value, timeout});
}
void Tap(std::vector<TourStep>& t, std::string_view label, float timeout = 20.f) { Add(t, Op::Tap, label, 0.f, timeout); }

constexpr std::string_view kBrake = "GameController.StartSkiding(true)";

// Each power-up's screen by its name in the tour's list, in the table's order.
const std::array<std::string, kPowerUpCount>& PowerUpScreenNames() {
    static const std::array<std::string, kPowerUpCount> names = [] {
        std::array<std::string, kPowerUpCount> out;
        for (std::size_t id = 0; id < out.size(); ++id) out[id] = "garage " + std::string(kPowerUps[id].screen);
        return out;
    }();
    return names;
}

// From the garage into a run, past the mission target where the track shows one.
void IntoRun(std::vector<TourStep>& t) {
    Tap(t, "MainMenuGarage.Btn_Start");
    Add(t, Op::Until, "GameController.ChangeScreens(pause)");
}

// Drives the run on the screen as `aim` says until it ends; when it ends otherwise than with
// `line` (a win wanted, a fail come, or the other way round), the next run (a retry, or the next
// track) is driven the same way, up to a few times.
void PlayUntil(std::vector<TourStep>& t, DriveAim aim, std::string_view line) {
    const std::size_t start = t.size();
    Add(t, Op::Aim, {}, aim == DriveAim::Gems ? 0.f : aim == DriveAim::IntoTraffic ? 1.f : 2.f);
    Add(t, Op::WaitLog, kRunEnds, 0.f, kRunToEnd);
    Add(t, Op::SkipIf, line, 3.f);
    Add(t, Op::TapIfThere, "GameController.Btn_Retry", 0.f, kGlance);
    Add(t, Op::TapIfThere, "GameController.ChangeScreens(replay)", 0.f, kGlance);
    Add(t, Op::Until, "GameController.ChangeScreens(pause)");
    Add(t, Op::RepeatUntil, line, static_cast<float>(t.size() - start), 6.f);
    Add(t, Op::Aim, {}, 0.f);
}

// Out of a run that still goes on, by its pause panel: the garage opens again (its daily
// check runs on every opening).
void LeaveRun(std::vector<TourStep>& t) {
    Tap(t, "GameController.ChangeScreens(pause)");
    Tap(t, "GameController.ChangeScreens(garage)");
}

std::vector<TourStep> BuildTour() {
    std::vector<TourStep> t;
    // The gates of a first start, every button of the garage's privacy popup, and back there.
    Add(t, Op::Slide, "PrivacyPolicy.OnAgeChanged", 0.8f);
    Tap(t, "PrivacyPolicy.PrivacyAccepted");
    Tap(t, "MainMenuGarage.BtnAcceptPrivacy(0)");
    Tap(t, "MainMenuGarage.BtnAcceptPrivacy(1)");
    Add(t, Op::Back);
    Tap(t, "MainMenuGarage.Btn_Quit(false)");
    Tap(t, "MainMenuGarage.BtnAcceptPrivacy(2)");

    // Every setting, kept.
    Tap(t, "MainMenuGarage.ChangeScreen(setting)");
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(0)", 0.4f);
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(1)", 1.f);
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(3)", 0.f);
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(3)", 1.f);
    Tap(t, "MainMenuGarage.Btn_SaveSettings");
    Tap(t, "MainMenuGarage.ChangeScreen(quit)");
    Tap(t, "MainMenuGarage.Btn_Quit(false)");

    // The garage's bonus drawer: a refill with a full tank is refused; free gems by video.
    Tap(t, "MainMenuGarage.Btn_Steady");
    Tap(t, "MainMenuGarage.Btn_ShowRewardAd(fuel10)", kQuick);
    Tap(t, "MainMenuGarage.Btn_ShowRewardAd(gem100)", kQuick);
    Add(t, Op::Wait, {}, 2.f);
    Tap(t, "MainMenuGarage.Btn_Steady");

    // A first run: the brake under one finger and two, a pause while both hold it, the
    // cameras, leaving the game and coming back; then into the traffic until the armour goes.
    IntoRun(t);
    Add(t, Op::Hold, kBrake, 2.f);
    Add(t, Op::Wait, {}, 1.f);
    Add(t, Op::LetGo, {}, 2.f);
    Add(t, Op::Hold, kBrake, 2.f);
    Add(t, Op::Hold, kBrake, 3.f);
    Add(t, Op::Wait, {}, 1.f);
    Add(t, Op::LetGo, {}, 3.f);
    Add(t, Op::Wait, {}, 0.5f);
    Add(t, Op::LetGo, {}, 2.f);
    Add(t, Op::Hold, kBrake, 2.f);
    Add(t, Op::Hold, kBrake, 3.f);
    Tap(t, "GameController.ChangeScreens(pause)");
    Add(t, Op::LetGo, {}, 2.f);
    Add(t, Op::LetGo, {}, 3.f);
    Tap(t, "GameController.ChangeScreens(game)");
    Tap(t, "GameController.Btn_CameraSwith");
    Add(t, Op::Wait, {}, 0.5f);
    Tap(t, "GameController.Btn_CameraSwith");
    Add(t, Op::Focus, {}, 0.f);
    Add(t, Op::Wait, {}, 1.f);
    Add(t, Op::Focus, {}, 1.f);
    Tap(t, "GameController.ChangeScreens(game)");
    // A run at a low level may be won on the way into the traffic: then the next one goes in.
    PlayUntil(t, DriveAim::IntoTraffic, "Run over: armour gone");

    // Retries off the road until the tank is too low for one more (a won one goes on to the
    // next track instead).
    const std::size_t retry = t.size();
    Add(t, Op::TapIfThere, "GameController.Btn_Retry", 0.f, kGlance);
    Add(t, Op::SkipIf, "Retry refused", 5.f);
    Add(t, Op::TapIfThere, "GameController.ChangeScreens(replay)", 0.f, kGlance);
    Add(t, Op::Until, "GameController.ChangeScreens(pause)");
    Add(t, Op::Aim, {}, 2.f);
    Add(t, Op::WaitLog, kRunEnds, 0.f, kRunToEnd);
    Add(t, Op::Aim, {}, 0.f);
    Add(t, Op::RepeatUntil, "Retry refused", static_cast<float>(t.size() - retry), 16.f);
    Tap(t, "GameController.CloseFuelPopup");
    Tap(t, "GameController.ChangeScreens(garage)");
    // The first car for sale, bought with what the player has (when it is enough): then, with
    // a low tank and few gems, the player is stranded.
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(0)");
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(1)");
    Add(t, Op::TapIfThere, "MainMenuGarage.BtnUnlockCar", 0.f, kGlance);
    Add(t, Op::TapIfThere, "MainMenuGarage.ChangeScreen(main)", 0.f, kGlance);
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(0)");

    // Stranded in the garage: the fuel screen, closed, then a refill that cannot be paid and
    // one by video (tried again while no video is ready).
    Tap(t, "MainMenuGarage.Btn_Start");
    Tap(t, "MainMenuGarage.Btn_BuyFuel(false)");
    Tap(t, "MainMenuGarage.Btn_Start");
    // Without adverts the stranded player is offered a free tank instead of the video.
    Add(t, Op::TapIfThere, "MainMenuGarage.Btn_FreeTank", 0.f, kGlance);
    const std::size_t ifAdverts = t.size();
    Add(t, Op::SkipIf, "No adverts in this build");
    Tap(t, "MainMenuGarage.Btn_ShowRewardAd(fuel10)");
    Add(t, Op::Wait, {}, 3.f);
    Add(t, Op::RepeatUntil, "Developer onReward", 2.f, 8.f);
    // With the tank full this refill is refused; without, it is bought.
    Add(t, Op::TapIfThere, "MainMenuGarage.Btn_BuyFuel(true)", 0.f, kQuick);
    Add(t, Op::TapIfThere, "MainMenuGarage.Btn_BuyFuel(false)", 0.f, kQuick);
    t[ifAdverts].value = static_cast<float>(t.size() - ifAdverts - 1);

    // The week: each day the next reward of the ladder (and one not yet due, refused), then
    // a run left for the garage, whose opening pays the day's bonus.
    for (int d = 0; d < kLadderDays; ++d) {
        static const std::string kDay[kLadderDays] = {
            "MainMenuGarage.Btn_DailyReward(0)", "MainMenuGarage.Btn_DailyReward(1)", "MainMenuGarage.Btn_DailyReward(2)",
            "MainMenuGarage.Btn_DailyReward(3)", "MainMenuGarage.Btn_DailyReward(4)", "MainMenuGarage.Btn_DailyReward(5)",
            "MainMenuGarage.Btn_DailyReward(6)"};
        Tap(t, "MainMenuGarage.ChangeScreen(reward)");
        Tap(t, kDay[(d + 1) % kLadderDays]);
        Tap(t, kDay[d]);
        Tap(t, "MainMenuGarage.ChangeScreen(main)");
        Add(t, Op::NextDay, {}, 1.f);
        IntoRun(t);
        LeaveRun(t);
    }

    // The shop, every item in it, and its videos.
    Tap(t, "MainMenuGarage.ChangeScreen(shop)");
    Tap(t, "MainMenuGarage.Btn_BuyFuel(true)");
    for (const PowerUpLabels& c : PowerUpControls()) {
        Tap(t, c.screen);
        Tap(t, c.buy);
        Tap(t, "MainMenuGarage.ChangeScreen(shop)");
    }
    // The first again, to read the count just bought.
    Tap(t, PowerUpControls()[0].screen);
    Tap(t, "MainMenuGarage.ChangeScreen(shop)");
    Tap(t, "MainMenuGarage.Btn_ShowRewardAd(gem100)");
    Add(t, Op::Wait, {}, 2.f);
    Tap(t, "MainMenuGarage.Btn_ShowSkipableAds");
    Add(t, Op::Wait, {}, 2.f);
    Tap(t, "MainMenuGarage.ChangeScreen(main)");

    // The catalogue: locked offers looked at and closed, two cars bought, one too dear.
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(1)");
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(1)");
    Tap(t, "MainMenuGarage.ChangeScreen(main)");
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(2)");
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(2)");
    Tap(t, "MainMenuGarage.ChangeScreen(main)");
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(0)");
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(1)");
    Add(t, Op::TapIfThere, "MainMenuGarage.BtnUnlockCar", 0.f, kGlance);  // bought already if it could be
    Add(t, Op::TapIfThere, "MainMenuGarage.ChangeScreen(main)", 0.f, kGlance);
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(2)");
    Tap(t, "MainMenuGarage.BtnUnlockCar");
    Tap(t, "MainMenuGarage.ChangeScreen(main)");
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(3)");
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(3)");
    Tap(t, "MainMenuGarage.BtnUnlockCar");
    Tap(t, "MainMenuGarage.ChangeScreen(main)");
    // A start with the free car, and the dear locked one picked while the start waits.
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(0)");
    Add(t, Op::TapSoon, "MainMenuGarage.Btn_Start");
    Add(t, Op::TapSoon, "MainMenuGarage.Btn_CarIDSelection(3)", 0.f, 1.f);
    Add(t, Op::TapIfThere, "MainMenuGarage.ChangeScreen(main)", 0.f, kGlance);
    Add(t, Op::Until, "GameController.ChangeScreens(pause)");
    LeaveRun(t);
    // The test drive's twelve cars and its video locks.
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(4)");
    for (int i = 0; i < 12; ++i) {
        static const std::string kCar[12] = {
            "MainMenuGarage.Btn_CarIDSelection(0)", "MainMenuGarage.Btn_CarIDSelection(1)",
            "MainMenuGarage.Btn_CarIDSelection(2)", "MainMenuGarage.Btn_CarIDSelection(3)",
            "MainMenuGarage.Btn_CarIDSelection(4)", "MainMenuGarage.Btn_CarIDSelection(5)",
            "MainMenuGarage.Btn_CarIDSelection(6)", "MainMenuGarage.Btn_CarIDSelection(7)",
            "MainMenuGarage.Btn_CarIDSelection(8)", "MainMenuGarage.Btn_CarIDSelection(9)",
            "MainMenuGarage.Btn_CarIDSelection(10)", "MainMenuGarage.Btn_CarIDSelection(11)"};
        Tap(t, kCar[i]);
    }
    Tap(t, "MainMenuGarage.Lets_TryBtn");
    Tap(t, "MainMenuGarage.Btn_CarCatagorySelection(0)");
    Tap(t, "MainMenuGarage.Btn_CarIDSelection(1)");

    // Tilt steering, both power-ups, and a win; then the settings put back.
    Tap(t, "MainMenuGarage.ChangeScreen(setting)");
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(2)", 1.f);
    Tap(t, "MainMenuGarage.Btn_SaveSettings");
    IntoRun(t);
    Add(t, Op::Tilt, {}, 0.3f);
    Add(t, Op::Wait, {}, 1.f);
    Add(t, Op::Tilt, {}, -0.3f);
    Add(t, Op::Wait, {}, 1.f);
    Add(t, Op::Tilt, {}, 0.f);
    // Each power-up in the panel's order; a power-up taken folds the panel away again.
    for (int slot = 0; slot < kPowerUpCount; ++slot) {
        if (slot > 0) Add(t, Op::Wait, {}, 2.f);
        Tap(t, "GameController.Btn_Steady");
        Tap(t, PowerUpControls()[static_cast<std::size_t>(PowerUpInRunSlot(slot))].use);
    }
    // A run won already (the first one often is) showed the win and the next track; if none
    // was, this one is driven for the win.
    const std::size_t ifNoWin = t.size();
    Add(t, Op::SkipIfSeen, "Winner New Level: ");
    PlayUntil(t, DriveAim::Gems, "Winner New Level: ");
    Tap(t, "GameController.ChangeScreens(replay)");
    Add(t, Op::Until, "GameController.ChangeScreens(pause)");
    t[ifNoWin].value = static_cast<float>(t.size() - ifNoWin - 1);
    LeaveRun(t);
    Tap(t, "MainMenuGarage.ChangeScreen(setting)");
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(2)", 0.f);
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(1)", 0.f);
    Add(t, Op::Back);
    Tap(t, "MainMenuGarage.ChangeScreen(setting)");
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(2)", 0.f);
    Add(t, Op::Slide, "MainMenuGarage.Slider_Volume(3)", 0.5f);
    Tap(t, "MainMenuGarage.Btn_SaveSettings");
    return t;
}

bool AdvertsOn() { return AdsManager::instance && !AdsManager::instance->advertsOff(); }

bool Shows(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

template <eng::SceneObject* MainMenuGarage::*panel> bool GarageShows(const ScreenContext& on) {
    return on.garage && Shows(on.garage->*panel);
}

template <std::size_t powerUp> bool GaragePowerUpShows(const ScreenContext& on) {
    return on.garage && Shows(on.garage->powerUpBoxes[powerUp]);
}

template <std::size_t... row>
void AddPowerUpScreens(std::vector<TourScreen>& screens, std::index_sequence<row...>) {
    (screens.push_back({PowerUpScreenNames()[row], GaragePowerUpShows<row>}), ...);
}

template <eng::SceneObject* GameController::*panel> bool RunShows(const ScreenContext& on) {
    return on.run && Shows(on.run->*panel);
}

template <GameController::RunEnd end> bool RunFailed(const ScreenContext& on) {
    return on.run && Shows(on.run->failed_Panel) && on.run->runEnd() == end;
}

}  // namespace

const std::vector<TourStep>& Tour() {
    static const std::vector<TourStep> tour = BuildTour();
    return tour;
}

const std::vector<TourScreen>& TourScreens() {
    static const std::vector<TourScreen> screens = [] {
        std::vector<TourScreen> s = {
            {"boot", [](const ScreenContext& on) { return on.engine.scenes().activeSceneIndex() == 0; }},
            {"loading", [](const ScreenContext& on) { return on.engine.scenes().activeSceneIndex() == 2; }},
            {"garage main", GarageShows<&MainMenuGarage::mainMenuPanel>},
            {"garage privacy", GarageShows<&MainMenuGarage::privacyPolicyPopup>},
            {"garage fuel", GarageShows<&MainMenuGarage::fuelPopup>},
            {"garage quit", GarageShows<&MainMenuGarage::quitPanel>},
            {"garage setting", GarageShows<&MainMenuGarage::settingPanel>},
            {"garage reward", GarageShows<&MainMenuGarage::dailyRewardPanel>},
            {"garage shop", GarageShows<&MainMenuGarage::shopPanel>},
        };
        AddPowerUpScreens(s, std::make_index_sequence<kPowerUpCount>());
        s.insert(s.end(), {
            {"garage lock", GarageShows<&MainMenuGarage::unlockCarPanel>},
            {"run target", RunShows<&GameController::targetPanel>},
            {"run game", RunShows<&GameController::gamePlay_Panel>},
            {"run pause", RunShows<&GameController::pause_Panel>},
            {"run win", RunShows<&GameController::winner_Panel>},
            {"run fail: armour gone", RunFailed<GameController::RunEnd::ArmourGone>},
            {"run fail: off the road", RunFailed<GameController::RunEnd::OffRoad>},
            {"run retry without fuel", RunShows<&GameController::retryFuelPopup>},
            {"advert", [](const ScreenContext& on) { return on.engine.suspended(); }, AdvertsOn},
        });
        return s;
    }();
    return screens;
}

const std::vector<std::string_view>& TourOwnControls() {
    static const std::vector<std::string_view> own = [] {
        std::vector<std::string_view> labels;
        for (const PowerUpLabels& c : PowerUpControls()) labels.push_back(c.use);
        labels.push_back("MainMenuGarage.BtnUnlockCar");
        return labels;
    }();
    return own;
}

const std::vector<LeftAlone>& TourLeftAlone() {
    static const std::vector<LeftAlone> alone = {
        {"MainMenuGarage.Btn_Quit(true)", "it ends the game"},
        {"MainMenuGarage.Btn_FreeTank", "it is offered only where there are no adverts, and they are on", AdvertsOn},
        // A watch plays a recording on a copy of the player: the rules read the live profile,
        // which a watch puts aside and brings back whole, outside every cause they know.
        {"GameController.Btn_Watch", "a watch plays on a copy of the player, outside the rules' causes"},
        {"GameController.Btn_LeaveWatch", "it shows only during a watch"},
    };
    return alone;
}

}  // namespace autopilot
