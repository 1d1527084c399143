// The loading scene: where LoadScene(n) ends, the fake progress run, the real load, the colour
// and background draws, and the fall-back for targets it cannot open.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "boot/LoadingScreenManager.h"
#include "platform/core/Engine.h"
#include "platform/random/Random.h"
#include "platform/ui/UI.h"
#include "profile/comunication.h"
#include "scenes/LoadingScene.h"
#include "scenes/ProfileObject.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class LoadingScreenTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        LoadingScreenManager::sceneToLoad = -1;
        Random::Seed(77);
    }
    void TearDown() override { LoadingScreenManager::sceneToLoad = -1; }

    void UseGameScenes() { engine->scenes().SetBuildList(scenes::BuildSceneList()); }
    // Six named scenes, the loading scene at 2; scene 4 needs `jobs` frames of background work.
    void UseSmallScenes(int jobs = 0) {
        std::vector<SceneDef> list;
        for (const char* name : {"Boot", "MainMenu"}) list.push_back({name, nullptr, nullptr});
        list.push_back({"Loading", scenes::BuildLoadingScene, nullptr});
        list.push_back({"Level1", nullptr, nullptr});
        list.push_back({"Level2", nullptr, [jobs](std::vector<std::function<void()>>& out) {
                            for (int i = 0; i < jobs; ++i) out.push_back([] {});
                        }});
        list.push_back({"Level3", nullptr, nullptr});
        engine->scenes().SetBuildList(std::move(list));
    }
    // A live profile, as the boot scene leaves one.
    comunication* MakeProfile() {
        comunication* p = scenes::BuildProfileObject(world());
        Frames(1);
        return p;
    }
    LoadingScreenManager* manager() { return world().FindObjectOfType<LoadingScreenManager>(); }
    // A fresh engine inside one test (the old one goes first: only one runs at a time).
    void Restart() {
        engine.reset();
        engine = std::make_unique<Engine>();
    }
    int active() { return engine->scenes().activeSceneIndex(); }
    // Frames until the loading scene has handed over (or a limit); returns the scene reached.
    int FinishLoading() {
        for (int i = 0; i < 600 && active() == 2; ++i) Frames(1);
        return active();
    }
};

TEST_F(LoadingScreenTest, LoadSceneZeroLogsPassesThroughLoadingAndEndsInTheGarage) {
    UseSmallScenes();
    LoadingScreenManager::LoadScene(0);
    EXPECT_TRUE(log.Contains("Load Level0"));
    EXPECT_EQ(LoadingScreenManager::sceneToLoad, 0);
    EXPECT_EQ(engine->scenes().backgroundLoadingPriority, LoadPriority::High);
    Frames(1);
    ASSERT_EQ(active(), 2);
    EXPECT_EQ(FinishLoading(), 1);
    EXPECT_EQ(engine->scenes().backgroundLoadingPriority, LoadPriority::Normal);
    EXPECT_EQ(log.Count("<== Scene To Load : 0 ==>"), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// LoadScene(n) ends in n + 1 for the arguments callers pass; a loading scene entered without any
// request since the start goes on to the boot scene; the loading scene itself and indices past
// the list fall back to the garage with one error line instead of leaving the player stuck.
TEST_F(LoadingScreenTest, EachRequestEndsInItsScene) {
    struct Case {
        int levelNum;
        int reached;
        bool fallsBack;
    };
    const Case cases[] = {{0, 1, false}, {2, 3, false}, {3, 4, false}, {4, 5, false},
                          {1, 1, true},  {5, 1, true},  {9, 1, true},  {-3, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("LoadScene(" + std::to_string(c.levelNum) + ")");
        Restart();
        log.Clear();
        UseSmallScenes();
        LoadingScreenManager::LoadScene(c.levelNum);
        Frames(1);
        ASSERT_EQ(active(), 2);
        EXPECT_EQ(FinishLoading(), c.reached);
        EXPECT_TRUE(log.Contains("Load Level" + std::to_string(c.levelNum)));
        EXPECT_EQ(log.Count("<== Scene To Load : " + std::to_string(c.levelNum) + " ==>"), 1);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), c.fallsBack ? 1 : 0);
        if (c.fallsBack) {
            EXPECT_TRUE(log.ContainsPrefix("The loading screen cannot open scene " + std::to_string(c.levelNum + 1)));
        }
    }

    Restart();
    UseSmallScenes();
    LoadingScreenManager::sceneToLoad = -1;
    engine->scenes().LoadImmediately(2);  // as the age-consent gate opens it
    EXPECT_EQ(FinishLoading(), 0);
    EXPECT_TRUE(log.Contains("<== Scene To Load : -1 ==>"));
}

TEST_F(LoadingScreenTest, TheRealGameScenesLoadThroughTheLoadingScreen) {
    UseGameScenes();
    MakeProfile();
    LoadingScreenManager::LoadScene(3);
    Frames(1);
    EXPECT_EQ(FinishLoading(), 4);
    EXPECT_EQ(engine->scenes().activeSceneName(), "Level2");
    EXPECT_NE(comunication::InfoControl, nullptr);  // the profile came along
}

TEST_F(LoadingScreenTest, TheFakeRunStepsPerFrameUpToItsRangeThenLogsOnce) {
    UseSmallScenes();
    for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::Seed(seed);
        engine->scenes().LoadImmediately(2);
        LoadingScreenManager* m = manager();
        ASSERT_NE(m, nullptr);
        Image* bar = m->ProgressImg;
        Text* label = m->ProgressText;
        log.Clear();
        Frames(1);
        EXPECT_GE(m->progress_range, 0.3f);
        EXPECT_LE(m->progress_range, 0.5f);
        EXPECT_FLOAT_EQ(bar->fillAmount, 0.008f);
        EXPECT_EQ(label->text(), "1%");

        int frames = 1;
        while (log.Count("<== Scene To Load : -1 ==>") == 0 && frames < 100) {
            Frames(1);
            ++frames;
        }
        // One frame per step up to the range, and one more that sees the range reached.
        const int steps = frames - 1;
        EXPECT_GE(steps, 38);
        EXPECT_LE(steps, 63);
        EXPECT_GE(m->progress_amount, m->progress_range);
        EXPECT_LT(m->progress_amount - 0.008f, m->progress_range);
        EXPECT_EQ(label->text(), std::to_string(static_cast<int>(std::lround(m->progress_amount * 100.f))) + "%");
        Frames(1);  // the load is under way; nothing is logged again
        EXPECT_EQ(log.Count("<== Scene To Load : -1 ==>"), 1);
        engine->scenes().LoadImmediately(1);
    }
}

// While the real load runs, the bar keeps the fake value until the load reports progress, then
// follows it: nine tenths of the way over the preparation jobs, one job a frame.
TEST_F(LoadingScreenTest, TheBarFollowsTheRealProgressOnceTheLoadReportsIt) {
    UseSmallScenes(10);
    LoadingScreenManager::LoadScene(3);
    Frames(1);
    LoadingScreenManager* m = manager();
    ASSERT_NE(m, nullptr);
    while (log.Count("<== Scene To Load : 3 ==>") == 0) Frames(1);
    const float fake = m->progress_amount;
    EXPECT_FLOAT_EQ(m->ProgressImg->fillAmount, fake);

    std::vector<std::string> shown{m->ProgressText->text()};
    std::vector<float> fills{m->ProgressImg->fillAmount};
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (active() != 2) break;
        fills.push_back(m->ProgressImg->fillAmount);
        if (shown.back() != m->ProgressText->text()) shown.push_back(m->ProgressText->text());
    }
    EXPECT_EQ(active(), 4);
    // The fake value held until the first job was done, then 9 %, 18 % ...; the last reading
    // (81 %) is made in the frame whose end the new scene takes over in.
    const std::vector<std::string> expected = {shown[0], "9%", "18%", "27%", "36%", "45%", "54%", "63%", "72%"};
    EXPECT_EQ(shown, expected);
    EXPECT_FLOAT_EQ(fills[1], fake);
    EXPECT_FLOAT_EQ(fills.back(), 0.72f);
}

TEST_F(LoadingScreenTest, ColoursAndBackgroundsAllComeUpAndTheProfileKeepsTheOneShown) {
    UseSmallScenes();
    comunication* profile = MakeProfile();
    std::set<int> colours, backgrounds;
    for (int i = 0; i < 60; ++i) {
        Random::Seed(1000 + static_cast<std::uint64_t>(i));
        // Looked at before any frame: a scene is drawn once in the frame it is built, before its
        // Starts, so the picture and colour it keeps must be there from the build.
        engine->scenes().LoadImmediately(2);
        LoadingScreenManager* m = manager();
        ASSERT_NE(m, nullptr);
        ASSERT_GE(profile->loadingID, 0);
        ASSERT_LE(profile->loadingID, 2);
        EXPECT_EQ(m->BG->sprite, m->backgrounds[static_cast<std::size_t>(profile->loadingID)]);
        const Color fill = m->ProgressImg->color;
        const Color options[3] = {m->C1, m->C2, m->C3};
        EXPECT_EQ(fill, options[m->colourIndex()]);
        colours.insert(m->colourIndex());
        backgrounds.insert(profile->loadingID);
    }
    EXPECT_EQ(colours.size(), 3u);
    EXPECT_EQ(backgrounds.size(), 3u);
}

}  // namespace
