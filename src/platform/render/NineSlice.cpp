/*
 * Cuts the rectangle and the picture at matching places along each axis, then pairs the cells of
 * both grids into pieces, row by row.
 */
#include "platform/render/NineSlice.h"

#include <algorithm>

#include "platform/render/Render.h"

namespace eng {

int NineSlice(const Picture& pic, float x, float y, float w, float h, SlicePiece (&out)[9]) {
    if (w <= 0.f || h <= 0.f) return 0;
    const float pw = static_cast<float>(std::max(pic.width, 1)), ph = static_cast<float>(std::max(pic.height, 1));
    const float b = static_cast<float>(std::max(pic.sliceBorder, 0));
    // One scale for both axes keeps a round corner round.
    const float fit = std::min({w / pw, h / ph, kMostCornerScale});
    // A 100x100 picture with border 20 over 400x60 gets fit 0.6, so corners of 12; capping at half
    // keeps opposite cuts from crossing.
    const float cx = std::min(b * fit, w * 0.5f), cy = std::min(b * fit, h * 0.5f);
    const float bu = std::min(b / pw, 0.5f), bv = std::min(b / ph, 0.5f);
    const float xs[4] = {x, x + cx, x + w - cx, x + w};
    const float ys[4] = {y, y + cy, y + h - cy, y + h};
    const float us[4] = {0.f, bu, 1.f - bu, 1.f};
    const float vs[4] = {0.f, bv, 1.f - bv, 1.f};
    int n = 0;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // With a zero border the outer rows and columns have no extent and drop out here,
            // leaving the middle cell alone.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out[n++] = SlicePiece{xs[i], ys[j], xs[i + 1], ys[j + 1], UvRect{us[i], vs[j], us[i + 1], vs[j + 1]}, i == 1 && j == 1};
        }
    return n;
}

}  // namespace eng
