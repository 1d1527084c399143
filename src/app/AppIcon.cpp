#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace app {

std::vector<std::uint8_t> DrawAppIcon(int size, IconShape shape) {
    // Drawn on a 64-unit square whatever the size, so every size shows the same picture (and
    // 64 pixels are exactly one unit each).
    const int n = kIconUnits;
    const float unitsPerPixel = static_cast<float>(n) / static_cast<float>(size);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    auto put = [&](int x, int y, float r, float g, float b, float a = 1.f) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.f, 1.f) * 255.f);
        p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.f, 1.f) * 255.f);
        p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.f, 1.f) * 255.f);
        p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f);
    };
    const float horizon = n * 0.42f;
    const float radius = n * 0.18f;
    for (int py = 0; py < size; ++py) {
        for (int px_ = 0; px_ < size; ++px_) {
            // The pixel's centre in units.
            const float x = (px_ + 0.5f) * unitsPerPixel - 0.5f;
            const float fy = (py + 0.5f) * unitsPerPixel - 0.5f;
            // Rounded corners: outside them the icon is see-through, with an edge one pixel soft.
            float cx = std::clamp(x, radius, n - 1 - radius);
            float cy = std::clamp(fy, radius, n - 1 - radius);
            float d = std::hypot(x - cx, fy - cy);
            float alpha = shape == IconShape::FullBleed ? 1.f : std::clamp((radius - d) / unitsPerPixel + 0.5f, 0.f, 1.f);
            float r, g, b;
            if (fy < horizon) {
                float t = fy / horizon;
                r = 0.18f + 0.75f * t;
                g = 0.22f + 0.45f * t;
                b = 0.55f - 0.15f * t;
            } else {
                r = 0.16f;
                g = 0.42f;
                b = 0.22f;
                // The road narrows toward the horizon.
                float t = (fy - horizon) / (n - horizon);
                float half = 2.f + t * n * 0.42f;
                float dx = std::fabs(x - n * 0.5f);
                if (dx < half) {
                    r = g = b = 0.22f;
                    bool dash = dx < 0.6f + t * 1.4f && static_cast<int>(std::pow(t, 0.6f) * 9.f) % 2 == 0;
                    if (dash) r = g = b = 0.95f;
                    if (std::fabs(dx - half) < 0.8f + t) r = g = b = 0.9f;
                }
            }
            // The car: a red body with a dark window and wheels.
            if (fy >= 43.5f && fy < 55.5f && x >= 21.5f && x < 41.5f) {
                bool window = fy < 47.5f && x > 25.5f && x < 37.5f;
                bool wheel = fy >= 52.5f && (x < 26.5f || x > 36.5f);
                if (wheel) r = g = b = 0.08f;
                else if (window) r = 0.2f, g = 0.3f, b = 0.4f;
                else r = 0.85f, g = 0.12f, b = 0.1f;
                alpha = 1.f;
            }
            put(px_, py, r, g, b, alpha);
        }
    }
    return px;
}

}  // namespace app
