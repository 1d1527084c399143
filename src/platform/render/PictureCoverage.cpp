#include "platform/render/PictureCoverage.h"

#include <algorithm>

#include "platform/render/Render.h"

namespace eng {

void PictureCoverage(const Picture& pic, int maxBands, std::vector<UvRect>& out) {
    out.clear();
    const int w = pic.width, h = pic.height;
    if (w <= 0 || h <= 0 || pic.rgba.size() < static_cast<std::size_t>(w) * h * 4) {
        out.push_back(UvRect{0.f, 0.f, 1.f, 1.f});  // drawn as plain colour: all of it shows
        return;
    }
    // Each row's first and last visible column (first > last: none).
    std::vector<int> first(h, w), last(h, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (pic.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] != 0) {
                first[y] = std::min(first[y], x);
                last[y] = x;
            }
    const int bands = std::max(1, maxBands);
    const int rows = (h + bands - 1) / bands;
    for (int r0 = 0; r0 < h; r0 += rows) {
        const int r1 = std::min(h, r0 + rows);
        // A point at texel height t in [r0, r1) filters rows floor(t - 0.5) and the one above:
        // r0 - 1 to r1, clamped at the edges. Across, a visible column c is read from
        // t in (c - 0.5, c + 1.5).
        int lo = w, hi = -1;
        for (int y = std::max(0, r0 - 1); y <= std::min(h - 1, r1); ++y) {
            lo = std::min(lo, first[y]);
            hi = std::max(hi, last[y]);
        }
        if (hi < lo) continue;
        const UvRect band{std::max(0.f, (static_cast<float>(lo) - 0.5f) / static_cast<float>(w)),
                          static_cast<float>(r0) / static_cast<float>(h),
                          std::min(1.f, (static_cast<float>(hi) + 1.5f) / static_cast<float>(w)),
                          static_cast<float>(r1) / static_cast<float>(h)};
        // Bands of the same width that touch become one: fewer triangles for the same pixels.
        if (!out.empty() && out.back().v1 == band.v0 && out.back().u0 == band.u0 && out.back().u1 == band.u1)
            out.back().v1 = band.v1;
        else
            out.push_back(band);
    }
}

}  // namespace eng
