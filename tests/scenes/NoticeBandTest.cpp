// The notice band on the real scenes: the no-connection panel and the engine's queued notices
// stack in the scene's notice slot, follow the player from scene to scene, and only a notice
// with a tap handler takes a tap.
#include <gtest/gtest.h>

#include "boot/InternetChecker.h"
#include "garage/MainMenuGarage.h"
#include "platform/app/Application.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Notices.h"
#include "platform/ui/UI.h"
#include "scenes/NoticeBand.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class NoticeBandTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        Application::SetReachabilityOverride(NetworkReachability::NotReachable);
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(0);
        Frames(2);
        Prefs::SetInt("pp", 1);  // the garage opens on its main menu
    }
    void TearDown() override { Application::SetReachabilityOverride(std::nullopt); }
    Notices& notices() { return engine->Get<Notices>(); }
    Vec2 screen() { return engine->Get<EventSystem>().screenSize; }
    Vec4 RectOf(const SceneObject* o) { return ComputeUIRect(*o, screen()).rect; }
    static Vec2 Centre(Vec4 r) { return {r.x + r.z * 0.5f, r.y + r.w * 0.5f}; }
};

// The boot scene's strip over the splash title holds two rows; the garage's all three.
TEST_F(NoticeBandTest, NoticesStackTopDownInTheSlotOfEverySceneAsFarAsItHasRoom) {
    ASSERT_NE(scenes::NoticeBand::instance, nullptr);
    notices().Post("storage", "Progress could not be saved");
    notices().Post("update", "New version", 0.f, [] {});
    for (int scene : {1, 0}) {
        engine->scenes().LoadImmediately(scene);
        Frames(2);
        ASSERT_NE(scenes::NoticeSlot::current, nullptr) << "scene " << scene;
        const Vec4 slot = RectOf(scenes::NoticeSlot::current->object());
        const SceneObject* offline = InternetChecker::instance->internetPanel;
        const SceneObject* row0 = world().Find("NoticeRow0");
        const SceneObject* row1 = world().Find("NoticeRow1");
        ASSERT_TRUE(offline && row0 && row1) << "scene " << scene;
        EXPECT_EQ(world().Find("NoticeRow2"), nullptr) << "a row with nothing to say is hidden";
        const Vec4 a = RectOf(offline), b = RectOf(row0), c = RectOf(row1);
        EXPECT_NEAR(a.y + a.w, slot.y + slot.w, 0.5f) << "the first row hangs from the slot's top, scene " << scene;
        EXPECT_LT(b.y + b.w, a.y) << "oldest first, downwards";
        EXPECT_GE(b.y, slot.y - 0.5f);
        if (scene == 0) {
            EXPECT_EQ(c.z * c.w, 0.f) << "the row with no room waits, shown nowhere";
            EXPECT_NE(engine->Get<EventSystem>().HitTest(Centre(c)), row1->GetComponent<Button>()) << "and takes no tap";
            continue;
        }
        EXPECT_LT(c.y + c.w, b.y);
        EXPECT_GE(c.y, slot.y - 0.5f);
        for (Vec4 r : {a, b, c}) {
            EXPECT_NEAR(Centre(r).x, Centre(slot).x, 0.5f);
            EXPECT_LE(r.z, slot.z + 0.5f) << "no wider than the slot";
        }
        // A popup fills the screen and leaves no strip: every notice waits until it closes.
        auto* garage = world().FindObjectOfType<MainMenuGarage>();
        garage->ChangeScreen("setting");
        Frames(1);
        EXPECT_EQ(RectOf(offline).z, 0.f);
        EXPECT_EQ(RectOf(row0).z, 0.f);
        garage->ChangeScreen("main");
        Frames(1);
        EXPECT_GT(RectOf(row0).z, 0.f);
    }
}

TEST_F(NoticeBandTest, OnlyANoticeWithAHandlerTakesATap) {
    engine->scenes().LoadImmediately(1);
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    int taps = 0;
    notices().Post("plain", "Your saved game could not be read");
    notices().Post("update", "New version — tap to update", 0.f, [&] { ++taps; });
    Frames(2);
    EventSystem& es = engine->Get<EventSystem>();
    const Vec2 plain = Centre(RectOf(world().Find("NoticeRow0")));
    const Vec2 update = Centre(RectOf(world().Find("NoticeRow1")));
    EXPECT_EQ(es.HitTest(plain), nullptr);
    es.PointerDown(plain);
    es.PointerUp(plain);
    es.PointerDown(update);
    es.PointerUp(update);
    EXPECT_EQ(taps, 1);
    Frames(1);
    EXPECT_FALSE(notices().Has("update"));
    EXPECT_TRUE(notices().Has("plain"));
    EXPECT_EQ(world().Find("NoticeRow1"), nullptr) << "the tapped notice is gone from the band";
}

// A game that opens past the boot scene (`--scene N`, a watch link) still has a band, so what
// it posts (SHARE's "Link copied") shows instead of waiting for a boot that never comes.
class NoticeBandLateStartTest : public testing_support::EngineTest, public testing::WithParamInterface<int> {};

TEST_P(NoticeBandLateStartTest, AGameOpenedOnALaterSceneShowsItsNotices) {
    Prefs::SetInt("pp", 1);  // past the privacy popup, which leaves no strip
    engine->scenes().SetBuildList(scenes::BuildSceneList());
    engine->scenes().LoadImmediately(GetParam());
    Frames(2);
    ASSERT_NE(scenes::NoticeBand::instance, nullptr);
    engine->Get<Notices>().Post("share", "Link copied");
    Frames(2);
    const SceneObject* row = world().Find("NoticeRow0");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(scenes::NoticeSlot::current, nullptr);
    const Vec2 screen = engine->Get<EventSystem>().screenSize;
    const Vec4 r = ComputeUIRect(*row, screen).rect;
    const Vec4 slot = ComputeUIRect(*scenes::NoticeSlot::current->object(), screen).rect;
    EXPECT_GT(r.z * r.w, 0.f) << "the notice is shown";
    EXPECT_GE(r.y, slot.y - 0.5f);
    EXPECT_LE(r.y + r.w, slot.y + slot.w + 0.5f) << "inside the scene's slot";
}

INSTANTIATE_TEST_SUITE_P(Scenes, NoticeBandLateStartTest, testing::Values(1, 3));

}  // namespace
