#include <gtest/gtest.h>

#include "content/Pictures.h"
#include "platform/render/NineSlice.h"
#include "platform/render/Render.h"

namespace {

eng::Picture Bordered(int w, int h, int border) {
    eng::Picture p;
    p.width = w;
    p.height = h;
    p.sliceBorder = border;
    return p;
}

// Corner sizes on screen for rectangles far larger, a little larger and smaller than the
// picture, and one too thin for two corners; the pieces always tile the rectangle exactly.
TEST(NineSliceTest, CornersKeepTheirShapeAndThePiecesTileTheRectangle) {
    struct Case {
        const char* what;
        int pw, ph;  // the picture, border 16
        float w, h;
        float corner;  // expected side of the bottom-left corner piece (x, and y unless thin)
        float cornerY;
        int pieces;
    };
    const Case cases[] = {
        {"a big panel: corners stop growing at 1.5x", 64, 64, 700.f, 400.f, 24.f, 24.f, 9},
        {"just larger than the picture", 64, 64, 80.f, 72.f, 16.f * 72.f / 64.f, 16.f * 72.f / 64.f, 9},
        {"smaller: the corners shrink with it, evenly", 64, 64, 48.f, 32.f, 8.f, 8.f, 9},
        {"a wide, thin panel: small corners", 64, 64, 300.f, 20.f, 5.f, 5.f, 9},
        {"a pill of a button: the corners meet, no middle row", 64, 32, 300.f, 20.f, 10.f, 10.f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Picture pic = Bordered(c.pw, c.ph, 16);
        eng::SlicePiece out[9];
        const int n = eng::NineSlice(pic, 10.f, 20.f, c.w, c.h, out);
        ASSERT_EQ(n, c.pieces);
        EXPECT_FLOAT_EQ(out[0].x0, 10.f);
        EXPECT_FLOAT_EQ(out[0].y0, 20.f);
        EXPECT_NEAR(out[0].x1 - out[0].x0, c.corner, 1e-3f);
        EXPECT_NEAR(out[0].y1 - out[0].y0, c.cornerY, 1e-3f);
        // The corner shows exactly the picture's corner texels.
        EXPECT_FLOAT_EQ(out[0].uv.u1, 16.f / static_cast<float>(c.pw));
        EXPECT_FLOAT_EQ(out[0].uv.v1, 16.f / static_cast<float>(c.ph));
        EXPECT_FLOAT_EQ(out[0].uv.v0, 0.f);
        float area = 0.f;
        for (int k = 0; k < n; ++k) {
            EXPECT_GT(out[k].x1, out[k].x0);
            EXPECT_GT(out[k].y1, out[k].y0);
            area += (out[k].x1 - out[k].x0) * (out[k].y1 - out[k].y0);
        }
        EXPECT_NEAR(area, c.w * c.h, c.w * c.h * 1e-5f);
        EXPECT_FLOAT_EQ(out[n - 1].x1, 10.f + c.w);
        EXPECT_FLOAT_EQ(out[n - 1].y1, 20.f + c.h);
        EXPECT_FLOAT_EQ(out[n - 1].uv.u1, 1.f);
        EXPECT_FLOAT_EQ(out[n - 1].uv.v1, 1.f);
    }
}

TEST(NineSliceTest, NoBorderStretchesTheWholePictureAndAnEmptyRectangleDrawsNothing) {
    eng::SlicePiece out[9];
    ASSERT_EQ(eng::NineSlice(Bordered(64, 32, 0), 0.f, 0.f, 500.f, 90.f, out), 1);
    EXPECT_FLOAT_EQ(out[0].x1, 500.f);
    EXPECT_FLOAT_EQ(out[0].uv.u0, 0.f);
    EXPECT_FLOAT_EQ(out[0].uv.u1, 1.f);
    EXPECT_EQ(eng::NineSlice(Bordered(64, 64, 16), 0.f, 0.f, 0.f, 90.f, out), 0);
    EXPECT_EQ(eng::NineSlice(Bordered(64, 64, 16), 0.f, 0.f, 90.f, -1.f, out), 0);
}

// The panel and button pictures are drawn sliced, and their rounded corners lie inside the
// border: the slice lines cross only fully opaque texels, so no corner is cut.
TEST(NineSliceTest, PanelAndButtonCornersFitInsideTheirBorders) {
    for (const eng::Picture* p : {&content::Art().panel, &content::Art().button}) {
        SCOPED_TRACE(p->name);
        ASSERT_GT(p->sliceBorder, 0);
        ASSERT_LE(p->sliceBorder * 2, std::min(p->width, p->height));
        auto alpha = [&](int x, int y) { return p->rgba[(static_cast<std::size_t>(y) * p->width + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0) << "the corner is round";
        const int b = p->sliceBorder;
        for (int x = 0; x < p->width; ++x)
            for (int y : {b, p->height - 1 - b}) {
                if (x < 1 || x > p->width - 2) continue;  // the one-texel soft edge
                EXPECT_EQ(alpha(x, y), 255) << x << "," << y;
            }
    }
}

}  // namespace
