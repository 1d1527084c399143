/*
 * Joins the fixed habit tables with two entries per power-up, once, on the first call.
 */
#include "autopilot/PlayerHabits.h"

#include "autopilot/PowerUpLabels.h"

namespace autopilot {

const std::vector<Habit>& Habits() {
    static const std::vector<Habit> habits = [] {
        std::vector<Habit> out(std::begin(kHabitsBeforePowerUps), std::end(kHabitsBeforePowerUps));
        // Each label is a view into a string PowerUpControls() owns; that array is static and
        // const, so the views stay valid.
        for (const PowerUpLabels& c : PowerUpControls()) out.push_back({c.screen, kPowerUpScreenWeight});
        for (const PowerUpLabels& c : PowerUpControls()) out.push_back({c.buy, kPowerUpBuyWeight});
        out.insert(out.end(), std::begin(kHabitsAfterPowerUps), std::end(kHabitsAfterPowerUps));
        return out;
    }();
    return habits;
}

}  // namespace autopilot
