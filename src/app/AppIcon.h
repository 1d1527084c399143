#pragma once
// The window icon, drawn in code: a road running to the horizon under a dusk sky, a red car
// on it. RGBA8, rows top-down.
#include <cstdint>
#include <vector>

namespace app {

// eng::EngineConfig::kIconSize square.
std::vector<std::uint8_t> DrawAppIcon();

}  // namespace app
