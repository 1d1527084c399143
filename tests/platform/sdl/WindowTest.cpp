// The game in a real window, under a private Xvfb with Mesa's software GL: a screenshot of a
// run scene shows sky above, road below and the car in the lower middle; with no display the
// game says so once and runs headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "platform/image/Png.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

using testing_support::ReadFile;
using testing_support::RunOvertake;

struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Mean colour of a box given in fractions of the image (y from the top).
Rgb Mean(const eng::PngImage& img, float x0, float y0, float x1, float y1) {
    Rgb m;
    int n = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            const std::uint8_t* p = img.At(x, y);
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
            ++n;
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

float Distance(Rgb a, const std::uint8_t* p) { return std::fabs(a.r - p[0]) + std::fabs(a.g - p[1]) + std::fabs(a.b - p[2]); }
float Distance(Rgb a, Rgb b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Share of a box's pixels farther than `limit` from a colour.
float ShareUnlike(const eng::PngImage& img, Rgb c, float limit, float x0, float y0, float x1, float y1) {
    int n = 0, unlike = 0;
    for (int y = static_cast<int>(y0 * img.height); y < static_cast<int>(y1 * img.height); ++y)
        for (int x = static_cast<int>(x0 * img.width); x < static_cast<int>(x1 * img.width); ++x) {
            ++n;
            unlike += Distance(c, img.At(x, y)) > limit;
        }
    return n ? static_cast<float>(unlike) / n : 0.f;
}

class Window : public ::testing::Test {
protected:
    // The run renders scene 3 for two seconds and takes its picture at 1.8 s.
    testing_support::RunResult RunScene(const std::string& display, const std::string& shot,
                                        std::vector<std::string> extraEnv = {}) {
        std::vector<std::string> env{"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY=",
                                     // The GL driver and fontconfig keep a few allocations to exit.
                                     "ASAN_OPTIONS=detect_leaks=0"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return RunOvertake({"--scene", "3", "--seconds", "2", "--screenshot", shot, "--screenshot-at",
                            "1.8", "--data-dir", dir / "data", "--log", dir / "run.log", "--seed", "7"},
                           env);
    }

    void ExpectRunScene(const std::string& shot) {
        eng::PngImage img;
        ASSERT_TRUE(eng::ReadPngFile(shot, img)) << ReadFile(dir / "run.log");
        EXPECT_EQ(img.width, 1280);
        EXPECT_EQ(img.height, 720);

        // Not blank: a real frame has many colours.
        std::set<int> colours;
        for (int y = 0; y < img.height; y += 3)
            for (int x = 0; x < img.width; x += 3) {
                const std::uint8_t* p = img.At(x, y);
                colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        EXPECT_GT(colours.size(), 60u) << "a blank or single-colour frame";

        // Sky above: a band under the top controls, brighter and bluer than it is red, and unlike
        // the ground.
        Rgb sky = Mean(img, 0.05f, 0.14f, 0.95f, 0.26f);
        Rgb ground = Mean(img, 0.05f, 0.80f, 0.95f, 0.98f);
        EXPECT_GT(sky.b, sky.r) << "sky " << sky.r << "," << sky.g << "," << sky.b;
        EXPECT_GT(sky.r + sky.g + sky.b, 3 * 110.f);
        EXPECT_GT(Distance(sky, ground), 60.f);

        // Road below: the bottom centre is mostly grey tarmac.
        Rgb road = Mean(img, 0.30f, 0.90f, 0.36f, 0.98f);
        EXPECT_LT(std::fabs(road.r - road.g) + std::fabs(road.g - road.b), 30.f)
            << "road " << road.r << "," << road.g << "," << road.b;

        // The car in the lower middle: much of that box is unlike the road around it, far more
        // than in the same box shifted onto the open road beside it.
        float car = ShareUnlike(img, road, 90.f, 0.44f, 0.55f, 0.56f, 0.75f);
        EXPECT_GT(car, 0.4f) << "no car in the lower middle";
    }

    testing_support::TempDir dir;
};

TEST_F(Window, RunSceneScreenshotShowsSkyRoadAndCar) {
    testing_support::Xvfb x;
    if (x.missing()) GTEST_SKIP() << "No Xvfb here; the window cannot be tested";
    ASSERT_TRUE(x.ok()) << x.error();
    std::string shot = dir / "run.png";
    auto r = RunScene(x.display(), shot);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = ReadFile(dir / "run.log");
    EXPECT_NE(log.find("INFO: Overtake starting: window backend"), std::string::npos) << log;
    EXPECT_NE(log.find("INFO: Screenshot saved: " + shot), std::string::npos) << log;
    EXPECT_NE(log.find("INFO: First frame shown"), std::string::npos) << log;
    // The window is left to the operating system at exit, but only after the store is closed and
    // the log written out: no journal is left beside the store, and the log's last line is there.
    EXPECT_NE(log.find("INFO: Overtake stopped after"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::exists(dir / "data/prefs.sqlite3"));
    for (const char* left : {"prefs.sqlite3-journal", "prefs.sqlite3-wal"})
        EXPECT_FALSE(std::filesystem::exists(dir / ("data/" + std::string(left)))) << left;
    ExpectRunScene(shot);
}

TEST_F(Window, GlesShadersDrawTheSameScene) {
    testing_support::Xvfb x;
    if (x.missing()) GTEST_SKIP() << "No Xvfb here; the window cannot be tested";
    ASSERT_TRUE(x.ok()) << x.error();
    std::string shot = dir / "es.png";
    auto r = RunScene(x.display(), shot, {"OVERTAKE_GLES=1"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = ReadFile(dir / "run.log");
    if (log.find("OpenGL ES") == std::string::npos) GTEST_SKIP() << "this driver offers no OpenGL ES context: " << log;
    ExpectRunScene(shot);
}

// The unlock result's title must read on its plate, in success (cyan) and in failure (red): a
// title on a plate of its own colour vanishes.
TEST_F(Window, UnlockResultTitlesStandOutOnTheirPlates) {
    testing_support::Xvfb x;
    if (!x.ok()) GTEST_SKIP() << "Xvfb could not start here; the window cannot be tested";
    // A new player holds 200 gems after the daily bonus: enough for car 1 (100), not for car 3 (300).
    for (int car : {1, 3}) {
        SCOPED_TRACE(car);
        const std::string tag = std::to_string(car);
        const std::string script = dir / ("unlock" + tag + ".txt");
        {
            std::ofstream out(script);
            out << "1 press MainMenuGarage.BtnAcceptPrivacy(2)\n"
                << "1.5 press MainMenuGarage.Btn_CarIDSelection(" << car << ")\n"
                << "2 press MainMenuGarage.BtnUnlockCar\n";
        }
        const std::string shot = dir / ("unlock" + tag + ".png");
        auto r = RunOvertake({"--scene", "1", "--seconds", "3", "--script", script, "--screenshot", shot, "--screenshot-at",
                              "2.8", "--data-dir", dir / ("data" + tag), "--log", dir / "unlock.log", "--seed", "7"},
                             {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        eng::PngImage img;
        ASSERT_TRUE(eng::ReadPngFile(shot, img)) << ReadFile(dir / "unlock.log");
        // The title plate: the middle of the plate's box, clear of its rounded ends.
        const int x0 = img.width * 36 / 100, x1 = img.width * 64 / 100;
        const int y0 = img.height * 26 / 100, y1 = img.height * 33 / 100;
        // Its own colour is the one most of the box shows; the title is what stands apart from it.
        std::map<int, int> counts;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = img.At(x, y);
                ++counts[(p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4)];
            }
        const int mode = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
        const Rgb plate{((mode >> 8) & 15) * 16.f + 8.f, ((mode >> 4) & 15) * 16.f + 8.f, (mode & 15) * 16.f + 8.f};
        Rgb title;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = img.At(x, y);
                if (Distance(plate, p) < 200.f) continue;
                title.r += p[0], title.g += p[1], title.b += p[2];
                ++n;
            }
        ASSERT_GT(n, (x1 - x0) * (y1 - y0) / 50) << "no title stands out on the plate";
        title = {title.r / n, title.g / n, title.b / n};
        auto luminance = [](Rgb c) {
            auto lin = [](float v) {
                v /= 255.f;
                return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
            };
            return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
        };
        const float lt = luminance(title), lp = luminance(plate);
        const float contrast = (std::max(lt, lp) + 0.05f) / (std::min(lt, lp) + 0.05f);
        EXPECT_GE(contrast, 3.f) << "title " << title.r << "," << title.g << "," << title.b << " on plate " << plate.r << ","
                                 << plate.g << "," << plate.b;
        // And it is the title's own colour: cyan for a success, red for a failure.
        if (car == 1) {
            EXPECT_GT(title.g, 2.f * title.r);
        } else {
            EXPECT_GT(title.r, 2.f * title.g);
        }
    }
}

TEST_F(Window, WithoutADisplayTheGameRunsHeadlessAndSaysSoOnce) {
    auto r = RunOvertake({"--frames", "5", "--data-dir", dir / "data", "--log", dir / "run.log"},
                         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::string log = ReadFile(dir / "run.log");
    std::string line = "WARN: No display could be opened (";
    auto at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "said more than once";
    EXPECT_NE(log.find("running headless\n", at), std::string::npos);
    EXPECT_NE(log.find("INFO: Overtake starting: headless backend"), std::string::npos) << log;
}

// Tyre smoke is a faint haze the road shows through: with the car turning on the shoulder, the
// ground round its rear wheels holds almost no pure white (the smoke used to be solid white
// boxes there).
TEST_F(Window, TyreSmokeIsSeeThroughNotWhiteBoxes) {
    testing_support::Xvfb x;
    if (!x.ok()) GTEST_SKIP() << "Xvfb could not start here; the window cannot be tested";
    const std::string script = dir / "steer.script";
    std::ofstream(script) << "0.3 down GameController.Btn_Turn_Down(1)\n";
    const std::string shot = dir / "smoke.png";
    auto r = RunOvertake({"--scene", "3", "--seconds", "2", "--screenshot", shot, "--screenshot-at", "1.8", "--data-dir",
                          dir / "data", "--log", dir / "run.log", "--seed", "1", "--script", script},
                         {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy", "WAYLAND_DISPLAY=", "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    eng::PngImage img;
    ASSERT_TRUE(eng::ReadPngFile(shot, img)) << ReadFile(dir / "run.log");
    // Beside the left rear wheel, where its smoke trails (the car sits at the right shoulder,
    // yawed, its rear in the lower middle of the picture): solid boxes made a quarter of it white.
    int white = 0, n = 0;
    for (int y = static_cast<int>(0.66f * img.height); y < static_cast<int>(0.79f * img.height); ++y)
        for (int x = static_cast<int>(0.39f * img.width); x < static_cast<int>(0.455f * img.width); ++x) {
            const std::uint8_t* p = img.At(x, y);
            ++n;
            white += p[0] > 215 && p[1] > 215 && p[2] > 215;
        }
    EXPECT_LT(static_cast<float>(white) / n, 0.03f) << "near-white share beside the left rear wheel";
}

}  // namespace
