#pragma once
// The power-ups the tests name, by their rows of the power-up table: the profile's and the
// record's counts, the garage's boxes and the run's buttons are all indexed so.
#include <cstddef>

#include "profile/PowerUps.h"

namespace testing_support {

inline constexpr std::size_t kTurtle = static_cast<std::size_t>(PowerUpIndex("Turtle"));
inline constexpr std::size_t kParachute = static_cast<std::size_t>(PowerUpIndex("Parachute"));
static_assert(kTurtle < kPowerUpCount && kParachute < kPowerUpCount, "the tests' power-ups are rows of the table");

}  // namespace testing_support
