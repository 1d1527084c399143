// The splash forwarder: the garage 10 s after the boot scene starts, unless the scene was left.
#include <gtest/gtest.h>

#include <vector>

#include "boot/SceneLoader.h"
#include "platform/core/Engine.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Runs the forwarder in a three-scene list and reads the result from the active index: 0 is the
// splash, 1 the garage, 2 a scene reached some other way. The boot scene's builder adds the
// component during LoadImmediately(0), so the wait starts with the fixture.
class SceneLoaderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        std::vector<SceneDef> list;
        list.push_back({"Boot", [](World& w) { w.CreateObject("Splash")->AddComponent<SceneLoader>(); }, nullptr});
        list.push_back({"MainMenu", nullptr, nullptr});
        list.push_back({"Other", nullptr, nullptr});
        engine->scenes().SetBuildList(std::move(list));
        engine->scenes().LoadImmediately(0);
    }
    int active() { return engine->scenes().activeSceneIndex(); }
};

TEST_F(SceneLoaderTest, TheGarageOpensTenSecondsAfterTheSceneStarts) {
    // 9.9 s and then 10.1 s in total bracket the delay from both sides.
    Seconds(9.9);
    EXPECT_EQ(active(), 0);
    Seconds(0.2);
    EXPECT_EQ(active(), 1);
    Seconds(12.0);
    EXPECT_EQ(active(), 1);  // once
}

TEST_F(SceneLoaderTest, LeavingTheBootSceneEarlierTakesTheCallWithIt) {
    Seconds(4.0);
    engine->scenes().LoadScene(2);
    Frames(1);
    ASSERT_EQ(active(), 2);
    Seconds(10.0);
    EXPECT_EQ(active(), 2);
    // The delayed call is gone from the scheduler, not merely ignored when due.
    EXPECT_EQ(engine->scheduler().invokeCount(), 0);
}

TEST_F(SceneLoaderTest, TheWaitIsGameTime) {
    Time::timeScale = 0.f;
    // Fifteen seconds at scale 0 use up none of the wait.
    Seconds(15.0);
    EXPECT_EQ(active(), 0);
    Time::timeScale = 1.f;
    Seconds(10.1);
    EXPECT_EQ(active(), 1);
}

}  // namespace
