// The UI batch in a real window (private Xvfb, Mesa's software GL): its vertex buffer and its
// draws start at the size a busy screen needs, so a screen of more quads than that grows them,
// and every quad still shows where it belongs. Skipped when there is no Xvfb.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/WindowBackend.h"
#include "platform/image/Png.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "support/TempDir.h"
#include "support/WindowFixture.h"

namespace {

constexpr int kColumns = 40, kRows = 25;  // 1,000 quads: 6,000 vertices in one draw

class WindowUiBatch : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        engine.reset();  // one engine at a time
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{});
        eng::sdl::WindowOptions w = TestWindowOptions();
        w.width = 640;
        w.height = 360;
        w.screenshotPath = shot_;
        w.screenshotAt = 0.0;
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(w));
    }

    // A tile of the grid, column c from the left and row r from the bottom.
    void Tile(eng::SceneObject* canvas, int c, int r, eng::Color color) {
        eng::SceneObject* o = world().CreateObject("tile", canvas->transform());
        auto* rect = o->AddComponent<eng::RectTransform>();
        rect->anchorMin = eng::Vec2(static_cast<float>(c) / kColumns, static_cast<float>(r) / kRows);
        rect->anchorMax = eng::Vec2(static_cast<float>(c + 1) / kColumns, static_cast<float>(r + 1) / kRows);
        rect->sizeDelta = eng::Vec2(0.f);
        auto* image = o->AddComponent<eng::Image>();
        image->sprite = &white_;
        image->color = color;
    }

    // The screenshot's colour at the middle of a tile.
    static const std::uint8_t* Middle(const eng::PngImage& img, int c, int r) {
        const int x = static_cast<int>((c + 0.5f) * img.width / kColumns);
        const int y = img.height - 1 - static_cast<int>((r + 0.5f) * img.height / kRows);
        return img.At(x, y);
    }

    testing_support::TempDir dir_;
    std::string shot_ = dir_ / "ui.png";
    eng::Picture white_;
};

TEST_F(WindowUiBatch, AScreenOfMoreQuadsThanTheBatchStartsWithShowsEveryOne) {
    white_.width = white_.height = 4;
    white_.rgba.assign(4 * 4 * 4, 255);
    eng::SceneObject* canvas = world().CreateObject("canvas");
    canvas->AddComponent<eng::Canvas>()->referenceResolution = eng::Vec2(1280, 720);
    const eng::Color blue{0.f, 0.f, 1.f, 1.f}, green{0.f, 1.f, 0.f, 1.f};
    // Row by row from the top, so the last quad drawn is the bottom-right one, the last
    // vertices in the buffer.
    for (int r = kRows - 1; r >= 0; --r)
        for (int c = 0; c < kColumns; ++c) Tile(canvas, c, r, r == 0 && c == kColumns - 1 ? green : blue);
    Frames(2);

    eng::PngImage img;
    ASSERT_TRUE(eng::ReadPngFile(shot_, img));
    ASSERT_EQ(img.width, 640);
    struct Probe {
        int c, r;
        bool green;
    } probes[] = {{0, kRows - 1, false}, {kColumns / 2, kRows / 2, false}, {kColumns - 2, 0, false}, {kColumns - 1, 0, true}};
    for (const Probe& p : probes) {
        const std::uint8_t* px = Middle(img, p.c, p.r);
        if (p.green)
            EXPECT_TRUE(px[1] > 200 && px[0] < 60 && px[2] < 60) << "the last quad, at column " << p.c;
        else
            EXPECT_TRUE(px[2] > 200 && px[0] < 60 && px[1] < 60) << "column " << p.c << ", row " << p.r;
    }
}

}  // namespace
