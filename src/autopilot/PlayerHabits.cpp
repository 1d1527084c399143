#include "autopilot/PlayerHabits.h"

#include <deque>
#include <string>

#include "profile/PowerUps.h"

namespace autopilot {

const std::vector<Habit>& Habits() {
    static const std::vector<Habit> habits = [] {
        // The labels the power-ups' controls are bound under; a deque keeps each where it is
        // while the habits look at it.
        static std::deque<std::string> labels;
        std::vector<Habit> out(std::begin(kHabitsBeforePowerUps), std::end(kHabitsBeforePowerUps));
        for (const PowerUp& row : kPowerUps)
            out.push_back({labels.emplace_back("MainMenuGarage.ChangeScreen(" + std::string(row.screen) + ")"),
                           kPowerUpScreenWeight});
        for (int id = 0; id < kPowerUpCount; ++id)
            out.push_back({labels.emplace_back("MainMenuGarage.Btn_BuyPowerUps(" + std::to_string(id) + ")"), kPowerUpBuyWeight});
        out.insert(out.end(), std::begin(kHabitsAfterPowerUps), std::end(kHabitsAfterPowerUps));
        return out;
    }();
    return habits;
}

}  // namespace autopilot
