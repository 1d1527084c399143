#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "audio/SoundManager.h"
#include "platform/haptics/Haptics.h"
#include "platform/json/JsonRecord.h"
#include "platform/ui/EventSystem.h"
#include "run/PopUpText.h"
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

// Counters kept for years reach the int range's end: banking and levelling stop there instead
// of wrapping round to a negative count that would then be saved.
TEST_F(RunScreensTest, BankingGemsAndRaisingTheLevelSaturateAtTheIntLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int gems, level, runGems;
        const char* after;  // "win" or "win+replay"
        int wantGems, wantLevel;
    };
    const Case cases[] = {
        {kMax - 5, 3, 10, "win", kMax, 4},
        {kMax, 3, 1, "win", kMax, 4},
        {100, kMax, 4, "win", 104, kMax},
        {100, kMax - 1, 0, "win+replay", 100, kMax},
    };
    for (const Case& c : cases) {
        Load(5);  // a fresh run for each case, the profile carried over
        gc->curruntGemCount = c.runGems;
        Start();
        profile->totalGemCount = c.gems;
        profile->playerLevel = c.level;
        gc->ChangeScreens("win");
        if (std::string(c.after) == "win+replay") gc->ChangeScreens("replay");
        EXPECT_EQ(profile->totalGemCount, c.wantGems) << c.gems << " " << c.level;
        EXPECT_EQ(profile->playerLevel, c.wantLevel) << c.gems << " " << c.level;
        GameData saved;
        std::string error;
        ASSERT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), saved, error)) << error;
        EXPECT_EQ(saved.totalGemCount_SR, c.wantGems);
        EXPECT_EQ(saved.playerLevel_SR, c.wantLevel);
    }
}

// A gem that wins and a hit that empties the armour can land in the same physics step (and the
// off-road warning can run out in the frame of a win): the outcome that came first stands.
TEST_F(RunScreensTest, TheFirstOutcomeOfAStepStands) {
    struct Case {
        const char* first;   // "gem" wins, "hit" empties the armour, "offroad" runs out of road
        const char* second;
        bool won;
    };
    const Case cases[] = {
        {"gem", "hit", true}, {"gem", "offroad", true}, {"hit", "gem", false}, {"offroad", "gem", false}, {"gem", "gem", true},
    };
    for (const Case& c : cases) {
        Load(5);
        Start();
        const int levelBefore = profile->playerLevel;
        const int gemsBefore = profile->totalGemCount;
        gc->curruntGemCount = 9;  // one short of the ten the mission wants, with no passes
        gc->curruntOvertakeCount = 3;
        gc->curruntArmour = gc->armourStrength * 0.5f;  // the next hit is the last
        auto apply = [&](std::string_view what) {
            if (what == "gem") {
                ++gc->curruntGemCount;
                gc->UpdateGameplayUI();
            } else if (what == "hit") {
                gc->UpdateHurdleUI(true);
            } else {
                gc->ChangeScreens("fail");
            }
        };
        apply(c.first);
        const float armour = gc->curruntArmour;
        log.Clear();
        apply(c.second);
        const std::string tag = std::string(c.first) + " then " + c.second;
        EXPECT_EQ(Shown(gc->winner_Panel), c.won) << tag;
        EXPECT_EQ(Shown(gc->failed_Panel), !c.won) << tag;
        EXPECT_EQ(Time::timeScale, 0.f) << tag;
        EXPECT_EQ(gc->curruntArmour, armour) << tag;  // nothing more is counted
        EXPECT_EQ(profile->playerLevel, levelBefore + (c.won ? 1 : 0)) << tag;  // raised once, or not at all
        EXPECT_EQ(profile->totalGemCount, gemsBefore + (c.won ? 10 : 0)) << tag;
        EXPECT_EQ(gc->runEnd() == GameController::RunEnd::Won, c.won) << tag;
        EXPECT_FALSE(log.ContainsPrefix("Winner New Level")) << tag;
    }
}

// RUN OVER says why and what the run took, and RETRY plays the same run scene again through
// the loading screen for the fuel a start costs; with too little fuel it says so and stays.
TEST_F(RunScreensTest, RunOverSaysWhyAndRetryReplaysTheSceneForOneFuel) {
    struct Case {
        const char* end;  // "hit" empties the armour, "offroad" runs out of road
        int fuel;
        bool goes;
    };
    const Case cases[] = {{"hit", 5, true}, {"offroad", 2, true}, {"hit", 1, false}, {"offroad", 0, false}};
    for (const Case& c : cases) {
        Load(5);
        Start();
        profile->totalFuelCount = c.fuel;
        gc->curruntGemCount = 4;
        gc->quarvelShashka = 3;
        gc->curruntOvertakeCount = 2;
        if (std::string(c.end) == "hit") {
            gc->curruntArmour = gc->armourStrength * 0.5f;
            gc->UpdateHurdleUI(true);
        } else {
            gc->ChangeScreens("fail");
        }
        ASSERT_TRUE(Shown(gc->failed_Panel)) << c.end;
        EXPECT_EQ(gc->failedReason->text(), std::string(c.end) == "hit" ? "Your armour is gone." : "Off the road for too long.");
        EXPECT_EQ(gc->failedGems->text(), "7") << c.end;
        EXPECT_EQ(gc->failedPasses->text(), "2") << c.end;

        eng::Button* retry = engine->Get<eng::EventSystem>().FindButton("GameController.Btn_Retry");
        ASSERT_NE(retry, nullptr);
        retry->Click();
        retry->Click();  // a second press on the way out takes nothing more
        if (!c.goes) {
            EXPECT_EQ(profile->totalFuelCount, c.fuel) << c.fuel;
            EXPECT_TRUE(Shown(gc->retryFuelPopup)) << c.fuel;
            EXPECT_EQ(profile->audioMgr->sfxAudio->clip, profile->audioMgr->fuel_sfx);
            Frames(5);
            EXPECT_EQ(engine->scenes().activeSceneIndex(), 5) << "still on the RUN OVER panel";
            engine->Get<eng::EventSystem>().FindButton("GameController.CloseFuelPopup")->Click();
            EXPECT_FALSE(Shown(gc->retryFuelPopup));
            EXPECT_TRUE(Shown(gc->failed_Panel));
            continue;
        }
        EXPECT_EQ(profile->totalFuelCount, c.fuel - 1) << c.fuel;
        GameData saved;
        std::string error;
        ASSERT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), saved, error)) << error;
        EXPECT_EQ(saved.totalFuelCount_SR, c.fuel - 1);
        EXPECT_EQ(LeaveThroughLoading(), 5) << "the same run scene again";
        Frames(1);
        ASSERT_NE(GameController::ins, nullptr);
        EXPECT_EQ(GameController::ins->curruntGemCount, 0) << "a fresh run";
        EXPECT_EQ(profile->totalFuelCount, c.fuel - 1);
    }
}

// A close pass pops "CLOSE PASS" beside the car with the pass feedback (from quality 1), and
// "overtake" (with its pulse) is played for each pass the mission still wants; later passes still
// get the rest, and every pass of a chain is heard as its rising whoosh.
TEST_F(RunScreensTest, AClosePassPopsItsCallOutAndIsHeardWhileItCounts) {
    for (int quality : {0, 1, 2}) {
        Load(5);
        profile->qualityLevel = quality;
        generator()->hurdlesParent->SetActive(false);  // only the passes reported here
        Start();
        PopUpText* callout = gc->carScr->passText;
        ASSERT_NE(callout, nullptr);
        SoundManager* sound = profile->audioMgr;
        profile->isVibration = true;
        auto& pulses = engine->Get<eng::HapticsSystem>().pulses;
        for (int pass = 1; pass <= 4; ++pass) {
            sound->sfxAudio->Stop();
            sound->sfxAudio->clip = nullptr;
            pulses.clear();
            gc->UpdateHurdleUI(false);
            EXPECT_EQ(callout->pops(), quality >= 1 ? pass : 0) << quality << " pass " << pass;
            EXPECT_EQ(callout->object()->activeSelf(), quality >= 1) << quality;
            const bool counted = pass <= 3;
            // "overtake" gives the soft pulse; the car's own pass feedback gives its own kind.
            EXPECT_EQ(std::count(pulses.begin(), pulses.end(), eng::HapticKind::SoftImpact), counted ? 1 : 0) << pass;
            // The first pass is "overtake" itself; each later one, a chain's step, whooshes higher.
            EXPECT_TRUE(sound->sfxAudio->clip == sound->closePass_sfx && sound->sfxAudio->isPlaying()) << pass;
            EXPECT_FLOAT_EQ(sound->sfxAudio->pitch, SoundManager::ChainPitch(pass)) << pass;
            // A second apart, well inside the chain's window: each pass is the next step.
            Frames(60);
            EXPECT_FALSE(callout->object()->activeSelf()) << "gone within a second";
        }
        EXPECT_EQ(gc->curruntOvertakeCount, 3);
    }
}

}  // namespace
