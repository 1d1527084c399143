// The canvas in dp: a unit is never smaller than the canvas's floor on the screen, whatever the
// pixel count; the canvas keeps off the safe-area insets; a small canvas takes its compact
// placements; and the density comes from the host, with nonsense read as 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/host/TestHost.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ScreenScaleTest : public testing_support::EngineTest {
protected:
    // The engine is handed a pointer to the fixture's own host, so a test changes density or
    // insets by writing its fields; the tests then run Frames(1) before they check the result.
    ScreenScaleTest() { engine->SetHost(&host); }
    SceneObject* MakeCanvas() {
        SceneObject* c = world().CreateObject("canvas");
        c->AddComponent<Canvas>();
        return c;
    }
    RectTransform* Element(SceneObject* parent, Vec2 anchor, Vec2 at, Vec2 size) {
        auto* rt = world().CreateObject("el", parent->transform())->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = anchor;
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return rt;
    }
    TestHost host;
};

TEST_F(ScreenScaleTest, AUnitKeepsItsSizeInDpOnSmallDenseScreensAndTheDesktopKeepsItsScale) {
    struct Case {
        const char* what;
        Vec2 pixels;
        float density;
        // The scale without a floor is the geometric mean of width/1920 and height/1080, in dp:
        // 1600x720 gives sqrt(0.833 * 0.667), about 0.745. For 640x360 dp that would be 0.333, so
        // the floor of 0.5 takes over.
        float dpPerUnit;  // what one canvas unit measures on the screen
        // Compact does not follow from the floor: the tablet's scale is about 0.616, above 0.5,
        // and it is compact all the same.
        bool compact;
    };
    const Case cases[] = {
        {"desktop 1280x720", {1280, 720}, 1.f, 2.f / 3.f, false},
        {"desktop 1920x1080", {1920, 1080}, 1.f, 1.f, false},
        {"phone 640x360 dp at 2x", {1280, 720}, 2.f, 0.5f, true},
        {"phone 844x390 dp at 3x", {2532, 1170}, 3.f, 0.5f, true},
        {"tablet 1024x768 dp at 2x", {2048, 1536}, 2.f, std::sqrt((1024.f / 1920.f) * (768.f / 1080.f)), true},
        {"desktop 1600x720", {1600, 720}, 1.f, std::sqrt((1600.f / 1920.f) * (720.f / 1080.f)), false},
    };
    SceneObject* canvas = MakeCanvas();
    RectTransform* button = Element(canvas, {0.5f, 0.5f}, {0, 0}, {96, 96});
    for (const Case& c : cases) {
        host.density = c.density;
        Frames(1);
        const UIRect root = ComputeUIRect(*canvas, c.pixels);
        // root.scale is in pixels per unit, so dividing by the density gives dp: the 640x360 phone
        // has 1 pixel and 0.5 dp per unit.
        EXPECT_NEAR(root.scale.x / c.density, c.dpPerUnit, 1e-4f) << c.what;
        EXPECT_EQ(root.compact, c.compact) << c.what;
        EXPECT_GE(button->ScreenRect(c.pixels).w / c.density, 48.f - 1e-3f) << c.what << ": 96 units make a thumb's 48 dp";
    }
}

TEST_F(ScreenScaleTest, TheCanvasKeepsOffTheInsetsAndACompactCanvasTakesTheCompactPlacement) {
    host.density = 2.f;
    // The values are dp in the order left, right, bottom, top. At density 2 the left and right
    // take 60 + 20 pixels of width; the top takes 10 of height and leaves rect.y at 0, as y starts
    // at the bottom.
    host.safeArea = {30.f, 10.f, 0.f, 5.f};  // a notch on the left
    Frames(1);
    const Vec2 px{1800, 800};  // 900x400 dp, 860x395 of them usable
    SceneObject* canvas = MakeCanvas();
    const UIRect root = ComputeUIRect(*canvas, px);
    EXPECT_FLOAT_EQ(root.rect.x, 60.f);
    EXPECT_FLOAT_EQ(root.rect.y, 0.f);
    EXPECT_FLOAT_EQ(root.rect.z, 1800.f - 80.f);
    EXPECT_FLOAT_EQ(root.rect.w, 800.f - 10.f);
    ASSERT_TRUE(root.compact);
    RectTransform* el = Element(canvas, {0.f, 0.5f}, {100, 0}, {200, 100});
    EXPECT_NEAR(el->ScreenRect(px).x, 60.f, 1e-3f) << "a left-anchored element starts at the inset";
    // With anchors and pivot on the right edge, position 0 puts the element's right side at 60 +
    // 1720 = 1780 pixels. The width of 300 differs from the element's own 200, so the checks can
    // tell which placement was used.
    el->compact = RectPlacement{{1.f, 0.5f}, {1.f, 0.5f}, {1.f, 0.5f}, {0, 0}, {300, 100}};
    Vec4 r = el->ScreenRect(px);
    EXPECT_NEAR(r.x + r.z, 1800.f - 20.f, 1e-3f) << "compact: right-anchored, clear of the right inset";
    EXPECT_NEAR(r.z, 300.f * root.scale.x, 1e-3f);
    // On a roomy screen the element keeps its own placement.
    host.density = 1.f;
    host.safeArea = {};
    Frames(1);
    r = el->ScreenRect({1920, 1080});
    EXPECT_NEAR(r.x, 0.f, 1e-3f);
    EXPECT_NEAR(r.z, 200.f, 1e-3f);
}

TEST_F(ScreenScaleTest, ADensityTheHostCannotMeanIsReadAsOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {0.f, -2.f, nan, std::numeric_limits<float>::infinity(), 100.f}) {
        host.density = bad;
        // Each inset is judged by itself: NaN and the negative one become 0 while the valid 3 is
        // kept.
        host.safeArea = {nan, -4.f, 3.f, 0.f};
        Frames(1);
        EXPECT_EQ(Screen::density, 1.f) << bad;
        EXPECT_EQ(Screen::safeArea.left, 0.f);
        EXPECT_EQ(Screen::safeArea.right, 0.f);
        EXPECT_EQ(Screen::safeArea.bottom, 3.f);
    }
    host.density = 2.625f;
    Frames(1);
    EXPECT_EQ(Screen::density, 2.625f);
}

}  // namespace
