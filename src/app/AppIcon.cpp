#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace app {

std::vector<std::uint8_t> DrawAppIcon() {
    const int n = eng::EngineConfig::kIconSize;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n) * n * 4);
    auto put = [&](int x, int y, float r, float g, float b, float a = 1.f) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(r, 0.f, 1.f) * 255.f);
        p[1] = static_cast<std::uint8_t>(std::clamp(g, 0.f, 1.f) * 255.f);
        p[2] = static_cast<std::uint8_t>(std::clamp(b, 0.f, 1.f) * 255.f);
        p[3] = static_cast<std::uint8_t>(std::clamp(a, 0.f, 1.f) * 255.f);
    };
    const float horizon = n * 0.42f;
    const float radius = n * 0.18f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Rounded corners: outside them the icon is see-through.
            float cx = std::clamp(static_cast<float>(x), radius, n - 1 - radius);
            float cy = std::clamp(static_cast<float>(y), radius, n - 1 - radius);
            float d = std::hypot(x - cx, y - cy);
            float alpha = std::clamp(radius - d + 0.5f, 0.f, 1.f);
            float fy = static_cast<float>(y);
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
            put(x, y, r, g, b, alpha);
        }
    }
    // The car: a red body with a dark window and wheels.
    for (int y = 44; y < 56; ++y)
        for (int x = 22; x < 42; ++x) {
            bool window = y < 48 && x > 25 && x < 38;
            bool wheel = y >= 53 && (x < 27 || x > 36);
            if (wheel) put(x, y, 0.08f, 0.08f, 0.08f);
            else if (window) put(x, y, 0.2f, 0.3f, 0.4f);
            else put(x, y, 0.85f, 0.12f, 0.1f);
        }
    return px;
}

}  // namespace app
