/*
 * Derives every power-up's three labels from its table row, once, on the first call; later calls
 * return the same array.
 */
#include "autopilot/PowerUpLabels.h"

namespace autopilot {

const std::array<PowerUpLabels, kPowerUpCount>& PowerUpControls() {
    static const std::array<PowerUpLabels, kPowerUpCount> labels = [] {
        std::array<PowerUpLabels, kPowerUpCount> out;
        for (std::size_t id = 0; id < out.size(); ++id) {
            const PowerUp& row = kPowerUps[id];
            // The buy label carries the row's index, not its name: row 0 gives
            // "MainMenuGarage.Btn_BuyPowerUps(0)", so reordering the table renumbers these labels.
            out[id] = {"MainMenuGarage.ChangeScreen(" + std::string(row.screen) + ")",
                       "MainMenuGarage.Btn_BuyPowerUps(" + std::to_string(id) + ")", "GameController.Btn_" + std::string(row.name)};
        }
        return out;
    }();
    return labels;
}

}  // namespace autopilot
