#pragma once
// What a run costs in fuel: the garage's start, the run's retry, the stranded-player check and
// the retry popup's text all read it from here. A run needs two units in the tank and spends
// one, so the last unit is never used up.
#include <string>

namespace fuel_rule {
inline constexpr int kToStart = 2;
inline constexpr int kPerRun = 1;

constexpr bool CanStart(int fuel) { return fuel >= kToStart; }

// The sentence the player reads when a run is refused for fuel.
inline std::string NeedsText() { return "A run needs " + std::to_string(kToStart) + " fuel."; }
}  // namespace fuel_rule
