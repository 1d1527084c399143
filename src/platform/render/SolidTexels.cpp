/*
 * Scans the picture's middle, widened by one texel where there is a border, and compares each
 * texel's four bytes with the first one's.
 */
#include "platform/render/SolidTexels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/render/Render.h"

namespace eng {

bool SolidTexels(const Picture& pic, int border, Color& out) {
    const int w = pic.width, h = pic.height;
    if (w <= 0 || h <= 0 || pic.rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)
        return false;
    border = std::max(border, 0);
    // At least one middle texel must remain, so the read of the first texel below stays in bounds.
    if (2 * border >= w || 2 * border >= h) return false;
    // A coordinate on the middle's edge blends with the texel just outside it.
    const int x0 = std::max(border - 1, 0), x1 = std::min(w - border + 1, w);
    // With height 10 and border 3 the middle is rows 3 to 6, and rows 2 to 7 are compared.
    const int y0 = std::max(border - 1, 0), y1 = std::min(h - border + 1, h);
    const std::uint8_t* first = &pic.rgba[(static_cast<std::size_t>(y0) * w + x0) * 4];
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::memcmp(&pic.rgba[(static_cast<std::size_t>(y) * w + x) * 4], first, 4) != 0) return false;
    out = Color{first[0] / 255.f, first[1] / 255.f, first[2] / 255.f, first[3] / 255.f};
    return true;
}

}  // namespace eng
