#pragma once
// Each power-up's controls by the labels the garage and the run bind them under, in the
// power-up table's order: what the tour taps, the habits weigh and the rule checker reads.
#include <array>
#include <string>

#include "profile/PowerUps.h"

namespace autopilot {

struct PowerUpLabels {
    std::string screen;  // its screen in the garage's shop
    std::string buy;     // its BUY button there
    std::string use;     // its button in a run
};

const std::array<PowerUpLabels, kPowerUpCount>& PowerUpControls();

}  // namespace autopilot
