// A part of a picture is drawn as plain colour only when linear filtering could read nothing
// but that one colour there, so the fast path never changes a pixel.
#include <gtest/gtest.h>

#include <cstdint>

#include "content/Pictures.h"
#include "platform/render/Render.h"
#include "platform/render/SolidTexels.h"

namespace {

// An 8x8 picture of one colour, with at most one texel of another.
eng::Picture Flat(int oddX = -1, int oddY = -1) {
    eng::Picture p;
    p.width = 8;
    p.height = 8;
    p.rgba.resize(8 * 8 * 4);
    for (int i = 0; i < 8 * 8; ++i) {
        const std::uint8_t texel[4] = {40, 60, 80, 230};
        for (int k = 0; k < 4; ++k) p.rgba[i * 4 + k] = texel[k];
    }
    if (oddX >= 0) p.rgba[(oddY * 8 + oddX) * 4 + 3] = 0;
    return p;
}

TEST(SolidTexels, OnlyWhatFilteringCanReadDecides) {
    struct Case {
        const char* what;
        int oddX, oddY, border;
        bool solid;
    } cases[] = {
        {"one colour throughout", -1, -1, 0, true},
        {"one odd texel in a corner of the whole picture", 0, 0, 0, false},
        {"an odd corner outside a border of two", 0, 0, 2, true},
        {"an odd texel just outside the middle: its edge blends with it", 1, 4, 2, false},
        {"an odd texel two outside the middle is never read", 0, 4, 2, true},
        {"an odd texel on the far side, just outside the middle", 6, 3, 2, false},
        {"a border that leaves no middle", -1, -1, 4, false},
    };
    for (const Case& c : cases) {
        eng::Color color;
        EXPECT_EQ(eng::SolidTexels(Flat(c.oddX, c.oddY), c.border, color), c.solid) << c.what;
        if (c.solid) EXPECT_EQ(color, (eng::Color{40 / 255.f, 60 / 255.f, 80 / 255.f, 230 / 255.f})) << c.what;
    }
}

TEST(SolidTexels, APictureWithoutItsPixelsIsNotSolid) {
    eng::Picture p = Flat();
    p.rgba.resize(10);
    eng::Color color;
    EXPECT_FALSE(eng::SolidTexels(p, 0, color));
    EXPECT_FALSE(eng::SolidTexels(eng::Picture{}, 0, color));
}

TEST(SolidTexels, TheGameFlatPicturesTakeThePlainPath) {
    // The shades, bars and flat panels all draw it: it must take the plain path.
    eng::Color color;
    ASSERT_TRUE(eng::SolidTexels(content::Art().white, 0, color));
    EXPECT_EQ(color, eng::Color::White());
    // A panel's middle is one colour, so only its corners and edges read texels; a button's
    // middle is shaded top to bottom and keeps its picture.
    const eng::Picture& panel = content::Art().panel;
    EXPECT_TRUE(eng::SolidTexels(panel, panel.sliceBorder, color));
    EXPECT_EQ(color, eng::Color::White());
    const eng::Picture& button = content::Art().button;
    EXPECT_FALSE(eng::SolidTexels(button, button.sliceBorder, color));
}

}  // namespace
