// A GPU reset in the window build: SDL reports the device reset, the window gets a new OpenGL
// context, every GPU object (programs, meshes, pictures, glyphs, the off-screen frame) is made
// again from what the CPU holds, and the run stands paused as when the window is left.
// Runs in a private Xvfb; skipped when there is none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

#include "platform/backend/WindowBackend.h"
#include "platform/core/Time.h"
#include "platform/image/Png.h"
#include "run/GameController.h"
#include "scenes/SceneList.h"
#include "support/TempDir.h"
#include "support/WindowFixture.h"

namespace {


class WindowContext : public testing_support::WindowTest {
protected:
    // A run scene in a window whose one screenshot is taken `shotAt` seconds in.
    void Open(double shotAt) {
        eng::sdl::WindowOptions w = TestWindowOptions();
        w.screenshotPath = shot_;
        w.screenshotAt = shotAt;
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(w));
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(3);
    }

    std::string Text() const {
        std::string all;
        for (const auto& e : log.entries()) all += e.text + "\n";
        return all;
    }

    testing_support::TempDir dir_;
    std::string shot_ = dir_ / "after-reset.png";
};

TEST_F(WindowContext, ADeviceResetRebuildsTheScreenAndPausesTheRun) {
    ASSERT_NO_FATAL_FAILURE(Open(4.0));
    auto* gc = world().FindObjectOfType<GameController>();
    ASSERT_TRUE(gc);
    // Past the run's opening fade, which a pause would otherwise hold over the screen.
    Seconds(3.0);
    gc->ChangeScreens("game");
    Frames(2);
    ASSERT_FALSE(gc->pause_Panel->activeSelf());

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    Frames(1);
    EXPECT_TRUE(log.ContainsPrefix("The GPU device was reset")) << Text();
    EXPECT_TRUE(log.Contains("The screen was rebuilt on the new OpenGL context")) << Text();
    EXPECT_TRUE(gc->pause_Panel->activeSelf()) << "the run pauses as when the window is left";
    EXPECT_EQ(eng::Time::timeScale, 0.f);

    Seconds(1.1);
    EXPECT_GT(window_->lastTriangles(), 1000) << "the world is drawn again";
    eng::PngImage img;
    ASSERT_TRUE(eng::ReadPngFile(shot_, img)) << Text();
    // Drawn with names of the dead context, a frame comes out blank, black or in one colour;
    // rebuilt, it shows the paused run with its panel, text and road.
    std::set<int> colours;
    for (int y = 0; y < img.height; y += 3)
        for (int x = 0; x < img.width; x += 3) {
            const std::uint8_t* p = img.At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 60u) << "a blank frame after the reset";
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 0) << Text();
}

}  // namespace
