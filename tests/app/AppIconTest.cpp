#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/AppIcon.h"
#include "platform/core/Engine.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba At(const std::vector<std::uint8_t>& px, int size, float ux, float uy) {
    // The pixel whose centre is nearest the point given in the picture's 64 units.
    int x = static_cast<int>(ux * size / app::kIconUnits);
    int y = static_cast<int>(uy * size / app::kIconUnits);
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

// The window's icon and the page's icons are one picture: the same colours at the same places
// whatever the size, corners see-through.
TEST(AppIcon, EverySizeShowsTheSamePicture) {
    struct {
        const char* what;
        float ux, uy;
    } places[] = {{"sky near the top", 32.f, 8.f},  {"sky at the horizon", 12.f, 25.f}, {"grass", 6.f, 40.f},
                  {"road", 20.f, 60.f},             {"car body", 30.5f, 50.5f},         {"car window", 31.f, 45.f},
                  {"wheel", 23.f, 54.f},            {"dash", 32.f, 62.f}};
    const std::vector<std::uint8_t> reference = app::DrawAppIcon(app::kIconUnits);
    for (int size : {64, 192, 512}) {
        std::vector<std::uint8_t> px = app::DrawAppIcon(size);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(size) * size * 4);
        for (auto& place : places) {
            Rgba want = At(reference, app::kIconUnits, place.ux, place.uy), got = At(px, size, place.ux, place.uy);
            EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), 12)
                << place.what << " at " << size << " px";
            EXPECT_EQ(got.a, 255) << place.what << " at " << size << " px";
        }
        for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
            EXPECT_EQ(px[(static_cast<std::size_t>(y) * size + x) * 4 + 3], 0) << "corner " << x << "," << y;
    }
}

TEST(AppIcon, TheWindowIconKeepsItsPixels) {
    // Drawn on the units grid, the 64-pixel icon is the picture it always was: the car's body,
    // window and wheels exactly where they were.
    std::vector<std::uint8_t> px = app::DrawAppIcon(eng::EngineConfig::kIconSize);
    auto pixel = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 64 + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(30, 50), (std::vector<int>{216, 30, 25, 255}));  // body
    EXPECT_EQ(pixel(22, 44), (std::vector<int>{216, 30, 25, 255}));  // its first pixel
    EXPECT_EQ(pixel(41, 55), (std::vector<int>{20, 20, 20, 255}));   // a wheel's last pixel
    EXPECT_EQ(pixel(26, 44), (std::vector<int>{51, 76, 102, 255}));  // window
    EXPECT_NE(pixel(21, 50), pixel(22, 50));                           // the body ends where it did
    EXPECT_NE(pixel(30, 56), pixel(30, 55));
}

// A launcher cuts its own shape out of a full-bleed icon: every pixel is opaque to the edges,
// the picture is the rounded one's, and the car stays inside the circle of 40 % of the width
// that every mask keeps.
TEST(AppIcon, TheFullBleedIconIsOpaqueAndKeepsTheCarInsideEveryMask) {
    for (int size : {180, 192, 512}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> rounded = app::DrawAppIcon(size);
        const std::vector<std::uint8_t> full = app::DrawAppIcon(size, app::IconShape::FullBleed);
        ASSERT_EQ(full.size(), rounded.size());
        int seeThrough = 0, changed = 0, car = 0, carOutside = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* p = &full[(static_cast<std::size_t>(y) * size + x) * 4];
                const std::uint8_t* q = &rounded[(static_cast<std::size_t>(y) * size + x) * 4];
                seeThrough += p[3] != 255;
                changed += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
                if (p[0] < 180 || p[1] > 60 || p[2] > 60) continue;  // the car's red body
                ++car;
                const double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
                carOutside += dx * dx + dy * dy > 0.4 * 0.4;
            }
        EXPECT_EQ(seeThrough, 0);
        EXPECT_EQ(changed, 0) << "the same picture, only without its corners cut";
        EXPECT_GT(car, size * size / 50);
        EXPECT_EQ(carOutside, 0);
    }
}
