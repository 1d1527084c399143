#pragma once
// The window icon, drawn in code: a road running to the horizon under a dusk sky, a red car
// on it. RGBA8, rows top-down.
#include <cstdint>
#include <vector>

namespace eng::sdl {

constexpr int kIconSize = 64;
std::vector<std::uint8_t> DrawAppIcon();

}  // namespace eng::sdl
