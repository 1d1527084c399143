#pragma once
// The window icon, drawn in code: a road running to the horizon under a dusk sky, a red car
// on it. RGBA8, rows top-down, `size` pixels square (the window's icon is
// eng::EngineConfig::kIconSize; the web page's icons are larger).
#include <cstdint>
#include <vector>

namespace app {

// The picture's own grid: at this size every pixel is one of its units.
inline constexpr int kIconUnits = 64;

// Rounded: see-through corners, for a window's icon. Full bleed: every pixel opaque to the
// edges, for a phone's launcher, which cuts its own shape (a circle, a squircle) out of it; the
// car stays inside the middle 80 % that every such shape keeps.
enum class IconShape { Rounded, FullBleed };

std::vector<std::uint8_t> DrawAppIcon(int size = kIconUnits, IconShape shape = IconShape::Rounded);

}  // namespace app
