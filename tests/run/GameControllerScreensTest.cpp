#include <gtest/gtest.h>

#include "platform/json/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "profile/GameData.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

class RunScreensTest : public testing_support::RunSceneTest {
protected:
    void SetUp() override {
        Load(5);
        Start();
    }
    Text* TextAt(SceneObject* root, std::initializer_list<int> path) {
        for (int i : path) root = root ? root->child(i) : nullptr;
        return root ? root->GetComponent<Text>() : nullptr;
    }
    bool Shown(SceneObject* o) { return o->activeSelf(); }
    // A run leaves through the loading scene: the frame of the request opens it, and its fake and
    // real progress take a second or so before the target takes over.
    int LeaveThroughLoading() {
        Frames(1);
        EXPECT_EQ(engine->scenes().activeSceneIndex(), 2);
        for (int i = 0; i < 600 && engine->scenes().activeSceneIndex() == 2; ++i) Frames(1);
        return engine->scenes().activeSceneIndex();
    }
};

TEST_F(RunScreensTest, PauseFreezesAndShowsProgressAndGameResumes) {
    gc->curruntGemCount = 4;
    gc->curruntOvertakeCount = 1;
    gc->ChangeScreens("pause");
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(Shown(gc->pause_Panel));
    EXPECT_FALSE(Shown(gc->gamePlay_Panel));
    EXPECT_EQ(TextAt(gc->pause_Panel, {1, 1, 0})->text(), "4/10");
    EXPECT_EQ(TextAt(gc->pause_Panel, {1, 2, 0})->text(), "1/3");
    EXPECT_EQ(log.Count("Intersitial ad call 1"), 1);

    gc->ChangeScreens("game");
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_FALSE(Shown(gc->pause_Panel));
    EXPECT_TRUE(Shown(gc->gamePlay_Panel));
}

TEST_F(RunScreensTest, AnUnknownNameHidesThePanelsAndKeepsTheTimeScale) {
    for (const char* name : {"Pause", "", "menu"}) {
        Time::timeScale = 1.f;
        gc->ChangeScreens(name);
        EXPECT_EQ(Time::timeScale, 1.f);
        for (SceneObject* p : {gc->gamePlay_Panel, gc->pause_Panel, gc->winner_Panel, gc->failed_Panel})
            EXPECT_FALSE(Shown(p)) << name;
    }
}

TEST_F(RunScreensTest, AWinBanksTheGemsRaisesTheLevelAndSaves) {
    gc->curruntGemCount = 7;
    gc->quarvelShashka = 3;
    gc->curruntOvertakeCount = 3;
    gc->ChangeScreens("win");
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(gc->carScr->isGameOver);
    EXPECT_TRUE(Shown(gc->winner_Panel));
    EXPECT_EQ(TextAt(gc->winner_Panel, {1, 0})->text(), "Congratulations you have successfully completed Level 1\n7");
    EXPECT_EQ(TextAt(gc->winner_Panel, {1, 1, 0})->text(), "7");
    EXPECT_EQ(TextAt(gc->winner_Panel, {1, 2, 0})->text(), "3");
    EXPECT_EQ(profile->totalGemCount, 107);
    EXPECT_EQ(profile->playerLevel, 2);
    EXPECT_TRUE(log.Contains("Winner New Level: 2"));
    GameData saved;
    std::string error;
    ASSERT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), saved, error)) << error;
    EXPECT_EQ(saved.playerLevel_SR, 2);
    EXPECT_EQ(saved.totalGemCount_SR, 107);
}

TEST_F(RunScreensTest, GemPickUpsReachTheTargetAndWin) {
    for (int i = 0; i < 3; ++i) gc->UpdateHurdleUI(false);  // the mission's three passes
    EXPECT_EQ(gc->curruntOvertakeCount, 3);
    EXPECT_EQ(gc->overtakeCounter->text(), "3 / 3");
    gc->UpdateHurdleUI(false);
    EXPECT_EQ(gc->curruntOvertakeCount, 3);  // passes beyond the mission are not counted
    EXPECT_EQ(Time::timeScale, 1.f);          // passes alone never win

    for (int i = 0; i < 9; ++i) {
        ++gc->curruntGemCount;
        gc->UpdateGameplayUI();
    }
    EXPECT_EQ(gc->gemsCounter->text(), "9/10");
    EXPECT_FALSE(Shown(gc->winner_Panel));
    ++gc->curruntGemCount;
    gc->UpdateGameplayUI();
    EXPECT_TRUE(log.Contains("+++++++++++++++++++++++++++++++++++++inter win ad call"));
    EXPECT_TRUE(Shown(gc->winner_Panel));
    EXPECT_EQ(gc->levelBar->fillAmount, 1.f);
}

TEST_F(RunScreensTest, HitsCostArmourAndTheLastOneFails) {
    // Armour 0.25: (1 - 0.25) / 3 = 0.25 per hit, so the fourth hit empties it.
    for (int i = 0; i < 3; ++i) gc->UpdateHurdleUI(true);
    EXPECT_FALSE(Shown(gc->failed_Panel));
    EXPECT_NEAR(gc->armourhBar->fillAmount, 0.25f, 1e-5f);
    EXPECT_EQ(Time::timeScale, 1.f);
    gc->UpdateHurdleUI(true);
    EXPECT_TRUE(log.Contains("+++++++++++++++++++++++++++++++++++++inter fail ad call"));
    EXPECT_TRUE(Shown(gc->failed_Panel));
    EXPECT_EQ(Time::timeScale, 0.f);
    EXPECT_TRUE(gc->carScr->isGameOver);
}

TEST_F(RunScreensTest, GarageAndReplayLeaveTheRun) {
    gc->ChangeScreens("garage");
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(LeaveThroughLoading(), 1);
    EXPECT_EQ(comunication::InfoControl, profile);  // the profile came along
    EXPECT_EQ(GameController::ins, nullptr);
}

TEST_F(RunScreensTest, ReplayRaisesTheLevelAndFromTheLastTrackStartsOverAtTheFirst) {
    gc->ChangeScreens("win");
    EXPECT_EQ(profile->playerLevel, 2);
    gc->ChangeScreens("replay");
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(profile->playerLevel, 3);  // raised a second time
    EXPECT_EQ(LeaveThroughLoading(), 3);
    Frames(1);  // the new scene starts
    EXPECT_EQ(comunication::InfoControl, profile);
    ASSERT_NE(GameController::ins, nullptr);
    EXPECT_EQ(GameController::ins->curruntSceneID, 3);

    // From an earlier track it goes on to the next one.
    GameController::ins->ChangeScreens("replay");
    EXPECT_EQ(LeaveThroughLoading(), 4);
    Frames(1);
    EXPECT_EQ(profile->playerLevel, 4);

    // Below level 1 there is no next run: back to the garage.
    profile->playerLevel = 0;
    GameController::ins->ChangeScreens("replay");
    EXPECT_EQ(LeaveThroughLoading(), 1);
    EXPECT_EQ(profile->playerLevel, 0);
}

}  // namespace
