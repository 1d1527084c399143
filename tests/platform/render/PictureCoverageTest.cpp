// The bands a UI picture is drawn in must hold every pixel the whole quad would change, and no
// pixel twice: the picture then looks exactly as before, only cheaper to fill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/PictureCoverage.h"
#include "platform/render/Render.h"

namespace {

using Shape = std::function<bool(float u, float v)>;  // visible at the texel centre (u, v)?

eng::Picture Paint(int w, int h, const Shape& visible) {
    eng::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (!visible((x + 0.5f) / w, (y + 0.5f) / h)) p.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + 3] = 0;
    return p;
}

float Alpha(const eng::Picture& p, int x, int y) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + 3] / 255.f;
}

// What GL_LINEAR with clamp-to-edge reads at (u, v).
float Filtered(const eng::Picture& p, float u, float v) {
    const float tx = u * p.width - 0.5f, ty = v * p.height - 0.5f;
    const int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
    const float fx = tx - x0, fy = ty - y0;
    return (1 - fx) * (1 - fy) * Alpha(p, x0, y0) + fx * (1 - fy) * Alpha(p, x0 + 1, y0) +
           (1 - fx) * fy * Alpha(p, x0, y0 + 1) + fx * fy * Alpha(p, x0 + 1, y0 + 1);
}

double Area(const std::vector<eng::UvRect>& bands) {
    double a = 0;
    for (const auto& b : bands) a += static_cast<double>(b.u1 - b.u0) * (b.v1 - b.v0);
    return a;
}

struct ShapeCase {
    const char* name;
    int width, height;
    Shape visible;
    double maxArea;  // share of the whole quad the bands may take
};

const ShapeCase kShapes[] = {
    {"right arrow", 96, 96,
     [](float u, float v) {
         const float y = std::abs(v - 0.5f);
         return (u > 0.45f && y < 0.9f - u) || (u > 0.12f && u <= 0.45f && y < 0.12f);
     },
     0.5},
    {"disc", 96, 96, [](float u, float v) { return std::hypot(u - 0.5f, v - 0.5f) < 0.46f; }, 0.85},
    {"one texel off centre", 16, 16,
     [](float u, float v) { return static_cast<int>(u * 16) == 5 && static_cast<int>(v * 16) == 9; }, 0.05},
    {"a corner texel", 8, 8, [](float u, float v) { return u < 0.125f && v < 0.125f; }, 0.1},
    {"wider than tall, rounded", 64, 32,
     [](float u, float v) { return std::hypot(std::max(std::abs(u - 0.5f) - 0.3f, 0.f), std::max(std::abs(v - 0.5f) - 0.2f, 0.f)) < 0.18f; },
     1.0},
};

TEST(PictureCoverage, HoldsEveryPointTheFilterCanShowAndNoPointTwice) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        const eng::Picture pic = Paint(c.width, c.height, c.visible);
        std::vector<eng::UvRect> bands;
        eng::PictureCoverage(pic, 12, bands);
        ASSERT_FALSE(bands.empty());
        EXPECT_LE(bands.size(), 12u);
        for (std::size_t i = 0; i < bands.size(); ++i) {
            EXPECT_LT(bands[i].u0, bands[i].u1);
            EXPECT_LT(bands[i].v0, bands[i].v1);
            if (i > 0) {
                EXPECT_LE(bands[i - 1].v1, bands[i].v0) << "bands overlap, so pixels would blend twice";
            }
        }
        EXPECT_LE(Area(bands), c.maxArea);
        // A fine grid that never lands on a texel edge: wherever the filter reads anything, a band
        // must be drawn.
        int missed = 0;
        for (float ty = 0.013f; ty < c.height; ty += 0.17f)
            for (float tx = 0.011f; tx < c.width; tx += 0.17f) {
                const float u = tx / c.width, v = ty / c.height;
                if (Filtered(pic, u, v) <= 0.f) continue;
                const bool inside = std::any_of(bands.begin(), bands.end(), [&](const eng::UvRect& b) {
                    return u >= b.u0 && u <= b.u1 && v >= b.v0 && v <= b.v1;
                });
                if (!inside) ++missed;
            }
        EXPECT_EQ(missed, 0);
    }
}

TEST(PictureCoverage, WholeClearAndEmptyPictures) {
    std::vector<eng::UvRect> bands;
    eng::PictureCoverage(Paint(8, 8, [](float, float) { return true; }), 12, bands);
    ASSERT_EQ(bands.size(), 1u) << "an opaque picture stays one quad";
    EXPECT_EQ(bands[0].u0, 0.f);
    EXPECT_EQ(bands[0].v0, 0.f);
    EXPECT_EQ(bands[0].u1, 1.f);
    EXPECT_EQ(bands[0].v1, 1.f);

    eng::PictureCoverage(Paint(8, 8, [](float, float) { return false; }), 12, bands);
    EXPECT_TRUE(bands.empty()) << "a clear picture draws nothing";

    eng::Picture none;  // no pixels: the renderer draws it as plain colour, all of it
    eng::PictureCoverage(none, 12, bands);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(Area(bands), 1.0);
}

}  // namespace
