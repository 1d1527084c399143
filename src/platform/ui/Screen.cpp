#include "platform/ui/Screen.h"

#include <cmath>

#include "platform/core/StaticReset.h"

namespace eng {
namespace {
const StaticReset resetScreen([] { Screen::Reset(); });

// Beyond these a reported density is a fault of the report, not a screen.
constexpr float kMinDensity = 0.5f;
constexpr float kMaxDensity = 8.f;

float Inset(float v) { return std::isfinite(v) && v > 0.f ? v : 0.f; }
}  // namespace

void Screen::Refresh(Host& host) {
    const float d = host.DisplayDensity();
    density = std::isfinite(d) && d >= kMinDensity && d <= kMaxDensity ? d : 1.f;
    const SafeAreaInsets s = host.SafeArea();
    safeArea = {Inset(s.left), Inset(s.right), Inset(s.bottom), Inset(s.top)};
}

void Screen::Reset() {
    density = 1.f;
    safeArea = {};
}

}  // namespace eng
