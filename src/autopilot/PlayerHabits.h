#pragma once
// What the autopilot knows of the game: the controls a player uses, by their labels, and how
// keen it is on each when it can see it. Controls it never touches (opening the privacy pages,
// leaving the game) are simply not here.
#include <array>
#include <string_view>
#include <vector>

namespace autopilot {

struct Habit {
    std::string_view label;
    float weight;  // against each other and kWaitWeight, among the controls in sight
};

// Doing nothing this time: a player looks before tapping.
inline constexpr float kWaitWeight = 8.f;

inline constexpr Habit kHabitsBeforePowerUps[] = {
    // The gates of the first start.
    {"PrivacyPolicy.PrivacyAccepted", 100.f},
    {"AgeConsentPolicy.AgeConsentAccepted", 100.f},
    {"AgeConsentPolicy.QuiteDialogeCacel", 100.f},
    // Garage popups: accept, collect, close.
    {"MainMenuGarage.BtnAcceptPrivacy(2)", 100.f},
    {"MainMenuGarage.Btn_DailyReward(0)", 30.f},
    {"MainMenuGarage.Btn_DailyReward(1)", 30.f},
    {"MainMenuGarage.Btn_DailyReward(2)", 30.f},
    {"MainMenuGarage.Btn_DailyReward(3)", 30.f},
    {"MainMenuGarage.Btn_DailyReward(4)", 30.f},
    {"MainMenuGarage.Btn_DailyReward(5)", 30.f},
    {"MainMenuGarage.Btn_DailyReward(6)", 30.f},
    {"MainMenuGarage.Btn_BuyFuel(true)", 40.f},
    {"MainMenuGarage.Btn_BuyFuel(false)", 8.f},
    {"MainMenuGarage.Btn_ShowRewardAd(fuel10)", 4.f},
    {"MainMenuGarage.Btn_FreeTank", 40.f},  // there only for a stranded player without adverts
    {"MainMenuGarage.Btn_Quit(false)", 100.f},
    {"MainMenuGarage.Btn_SaveSettings", 30.f},
    {"MainMenuGarage.ChangeScreen(main)", 20.f},
    // The garage itself: mostly straight to a run, now and then a look round.
    {"MainMenuGarage.Btn_Start", 60.f},
    {"MainMenuGarage.ChangeScreen(setting)", 1.5f},
    {"MainMenuGarage.ChangeScreen(shop)", 1.5f},
    {"MainMenuGarage.ChangeScreen(reward)", 1.f},
    {"MainMenuGarage.ChangeScreen(quit)", 0.5f},
};

// Then every power-up's info screen and every power-up's purchase, made from the power-up
// table (Habits()).
inline constexpr float kPowerUpScreenWeight = 1.f;
inline constexpr float kPowerUpBuyWeight = 1.f;

inline constexpr Habit kHabitsAfterPowerUps[] = {
    {"MainMenuGarage.Btn_CarCatagorySelection(0)", 1.f},
    {"MainMenuGarage.Btn_CarCatagorySelection(1)", 0.5f},
    {"MainMenuGarage.Btn_CarIDSelection(0)", 1.f},
    {"MainMenuGarage.Btn_CarIDSelection(1)", 0.5f},
    {"MainMenuGarage.Btn_Steady", 0.5f},
    // The run's screens: back to the game, then on to the next run or the garage.
    {"GameController.ChangeScreens(game)", 100.f},
    {"GameController.ChangeScreens(replay)", 50.f},
    {"GameController.ChangeScreens(garage)", 40.f},
    // A pause now and then, and from it, now and then, back to the garage: a long run bores.
    {"GameController.ChangeScreens(pause)", 0.15f},
    {"GameController.Btn_CameraSwith", 0.1f},
    {"GameController.Btn_Steady", 0.05f},
};

// Every habit: those before the power-ups, the power-ups', those after.
const std::vector<Habit>& Habits();

// Held while the car should slide that way.
inline constexpr std::string_view kSteerLeft = "GameController.Btn_Turn_Down(-1)";
inline constexpr std::string_view kSteerRight = "GameController.Btn_Turn_Down(1)";

// When the garage has kept the player this long without a run, the way back to the first car
// (which is always unlocked) counts for much more: a locked car chosen on a look round must not
// keep the player in the garage.
inline constexpr float kGaragePatienceSeconds = 60.f;
inline constexpr std::array<std::string_view, 3> kWayHome = {"MainMenuGarage.ChangeScreen(main)",
                                                              "MainMenuGarage.Btn_CarCatagorySelection(0)",
                                                              "MainMenuGarage.Btn_CarIDSelection(0)"};

}  // namespace autopilot
