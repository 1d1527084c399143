/*
 * Checks what the player reads during and after a run: pass counter and chain, speed and distance,
 * field of view, speed lines, mission card and result panels. Tests load a run scene, adjust the
 * profile and road before starting it, then report passes or hits straight to the run controller
 * and let time go by between them. The controller's score object carries passes, chain and metres
 * from one check to the next, and the labels are compared with it or with figures worked out by
 * hand. Best score and best chain live in the preferences and outlast the run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Render.h"
#include "profile/GameData.h"
#include "profile/Numbers.h"
#include "run/PopUpText.h"
#include "run/ShrinkInto.h"
#include "run/SpeedFov.h"
#include "run/SpeedLines.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

class RunHudTest : public testing_support::RunSceneTest {
protected:
    // A run with its road and traffic hidden: no gem or car ends it while the HUD is watched.
    // The third track opens straight into the game; `speed` stands in for its own pace where
    // a test reads figures off the road's normal speed.
    void Begin(int scene = 5, int quality = 2, float speed = 0.f) {
        // Quality, pace and hidden road are set between Load and Start, so the scene starts up
        // with them in place. The generator's speed at that point is also what the controller
        // takes as the track's normal speed: with 28 passed in, trackSpeed reads 28 afterwards. A
        // speed of 0 keeps the scene's own pace.
        Load(scene)->qualityLevel = quality;
        if (speed > 0.f) generator()->moveSpeed = speed;
        generator()->patchesParent->SetActive(false);
        generator()->hurdlesParent->SetActive(false);
        Start();
    }
    // Follows child indices down from `root`: {1, 0} is the first child of the second child. A
    // null on the way carries through to a null result. The indices mirror the panels' child order
    // and have to change with it.
    Text* TextAt(SceneObject* root, std::initializer_list<int> path) {
        for (int i : path) root = root ? root->child(i) : nullptr;
        return root ? root->GetComponent<Text>() : nullptr;
    }
    // False reports a pass without contact; true is a hit, as the test of the lost run uses it.
    void Pass() { gc->UpdateHurdleUI(false); }
};

TEST_F(RunHudTest, PassesPastTheMissionsTargetStillScoreWhileItsCounterStops) {
    Begin();
    ASSERT_EQ(profile->missionOvertakes, 3);
    // No time goes by between these calls, so the chain window cannot lapse.
    for (int i = 0; i < 5; ++i) Pass();
    EXPECT_EQ(gc->curruntOvertakeCount, 3);
    EXPECT_EQ(gc->overtakeCounter->text(), "3 / 3");
    EXPECT_EQ(gc->score.passes(), 5);
    EXPECT_EQ(gc->score.chain(), 5) << "five passes in one frame are one chain";
}

// A two-second gap keeps the chain and a three-second gap ends it, so the window lies between
// them. The second and third pass pop the text, which gives two pops. The fourth pass comes too
// late and is the first of a new chain, so the pop count and the best chain of 3 stay as they
// were.
TEST_F(RunHudTest, AChainShowsBesideTheCarAtEveryQualityAndAGapEndsIt) {
    for (int quality : {0, 2}) {
        SCOPED_TRACE(quality);
        Begin(5, quality);
        Pass();
        EXPECT_FALSE(gc->chainText->object()->activeSelf()) << "one pass is no chain";
        Seconds(1.0);
        Pass();
        EXPECT_TRUE(gc->chainText->object()->activeSelf());
        // The two bytes are the multiplication sign in UTF-8. The literal is split because a digit
        // directly after \x97 would be read as part of the hex escape.
        EXPECT_EQ(gc->chainText->text(), "\xC3\x97" "2");
        Seconds(2.0);
        Pass();
        EXPECT_EQ(gc->chainText->text(), "\xC3\x97" "3");
        EXPECT_EQ(gc->chainPop->pops(), 2);
        Seconds(3.0);
        Pass();
        EXPECT_EQ(gc->score.chain(), 1);
        EXPECT_EQ(gc->chainPop->pops(), 2) << "a pass after the window starts a new chain quietly";
        EXPECT_EQ(gc->score.bestChain(), 3);
    }
}

TEST_F(RunHudTest, EachPassOfAChainWhooshesHigherThanTheOneBefore) {
    Begin();
    SoundManager* sm = profile->audioMgr;
    ASSERT_NE(sm, nullptr);
    Pass();
    EXPECT_EQ(sm->sfxAudio->clip, sm->closePass_sfx) << "the pass's own \"overtake\"";
    EXPECT_FLOAT_EQ(sm->sfxAudio->pitch, 1.f);
    float last = 1.f;
    // Past the mission's three passes too, where no "overtake" plays any more.
    for (int chain = 2; chain <= 5; ++chain) {
        // Well inside the chain window, so every pass in this loop extends the chain.
        Seconds(0.5);
        Pass();
        EXPECT_EQ(sm->sfxAudio->clip, sm->closePass_sfx);
        EXPECT_TRUE(sm->sfxAudio->isPlaying());
        EXPECT_FLOAT_EQ(sm->sfxAudio->pitch, SoundManager::ChainPitch(chain)) << "pass " << chain;
        EXPECT_GT(sm->sfxAudio->pitch, last);
        last = sm->sfxAudio->pitch;
    }
    Seconds(3.0);
    Pass();
    // The fifth pass's pitch is still on the source. A first pass has just the "overtake" sound,
    // and that stopped once the mission's three passes were made, so nothing has touched the
    // source since.
    EXPECT_FLOAT_EQ(sm->sfxAudio->pitch, last) << "a pass after the window starts a new chain quietly";
}

TEST_F(RunHudTest, TheSpeedometerFollowsTheRoadAndItsLabelsChangeOnlyWithTheirNumbers) {
    Begin(5, 2, 28.f);
    ASSERT_EQ(gc->trackSpeed, 28.f);
    Frames(2);
    // 28 units/s at 1.4 m a unit is 39.2 m/s, and times 3.6 that is 141.12 km/h.
    EXPECT_EQ(gc->speedText->text(), "141");
    const auto version = gc->speedText->version();
    Frames(30);
    EXPECT_EQ(gc->speedText->version(), version) << "a steady speed rewrites nothing";

    // Distance: 28 units/s at 1.4 m a unit is 39.2 m/s, shown by the ten metres.
    Seconds(2.0);
    const int metres = static_cast<int>(gc->score.metres());
    // About 2.5 s have been driven by now: 2 and 30 frames plus two seconds. That is close to 100
    // m, and the 3 m of tolerance covers a few frames more or less.
    EXPECT_NEAR(metres, 39.2 * 2.55, 3.0);
    EXPECT_EQ(gc->distanceText->text(), std::to_string(metres / 10 * 10) + " m");
    Seconds(25.0);
    const int far = static_cast<int>(gc->score.metres()) / 10 * 10;
    char km[32];
    // From a kilometre on the label has two decimals, cut down to the ten metres. For 1070 m, 1070
    // / 1000 gives 1 and 1070 % 1000 / 10 gives 7, padded to "1.07 km".
    std::snprintf(km, sizeof km, "%d.%02d km", far / 1000, far % 1000 / 10);
    EXPECT_EQ(gc->distanceText->text(), km);

    gc->StartSkiding(true);
    Frames(1);
    // 18 × 1.4 × 3.6 is 90.72, so the label rounds to the nearest number instead of cutting off.
    EXPECT_EQ(gc->speedText->text(), "91") << "18 units/s under the brake";
    gc->StartSkiding(false);

    // Paused, nothing is driven.
    gc->ChangeScreens("pause");
    const float at = gc->score.metres();
    Seconds(1.0);
    EXPECT_EQ(gc->score.metres(), at);
}

TEST_F(RunHudTest, TheFieldOfViewOpensWithSpeedAndClosesUnderTheBrakeWithoutJumps) {
    Begin(5, 2, 28.f);
    auto* fov = gc->GetComponent<SpeedFov>();
    ASSERT_NE(fov, nullptr);
    VirtualCamera* live = gc->vCams[0];
    const float base = 60.f;
    // Long enough for the eased angle to settle at its full-speed value.
    Seconds(3.0);
    EXPECT_NEAR(live->fieldOfView, base + fov->widenDegrees, 0.1f);
    EXPECT_NEAR(gc->vCams[1]->fieldOfView, 70.f + fov->widenDegrees, 0.1f) << "every rig keeps its own base";

    gc->StartSkiding(true);
    float last = live->fieldOfView, biggestStep = 0.f;
    // Two seconds of braking, watched frame by frame: the end value alone would not show a jump on
    // the way.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        biggestStep = std::max(biggestStep, std::abs(live->fieldOfView - last));
        last = live->fieldOfView;
    }
    // The widening shrinks with the share of normal speed that is left, 18 of 28, and braking
    // takes a further fixed angle off.
    const float braking = base + fov->widenDegrees * 18.f / 28.f - fov->brakeDegrees;
    EXPECT_NEAR(live->fieldOfView, braking, 0.2f);
    EXPECT_LT(live->fieldOfView, base + 2.f);
    EXPECT_LT(biggestStep, 0.5f) << "eased, never a jump";
    gc->StartSkiding(false);
    Seconds(3.0);
    EXPECT_NEAR(live->fieldOfView, base + fov->widenDegrees, 0.1f);
}

TEST_F(RunHudTest, SpeedLinesShowAtQualityOneAndTwoAndCalmDownWithTheSpeed) {
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        Begin(5, quality);
        SceneObject* group = gc->gamePlay_Panel->child(0);  // under everything else of the HUD
        ASSERT_NE(group, nullptr);
        SpeedLines* lines = group->GetComponent<SpeedLines>();
        ASSERT_NE(lines, nullptr);
        if (quality == 0) {
            EXPECT_FALSE(lines->object()->activeInHierarchy());
            continue;
        }
        EXPECT_TRUE(lines->object()->activeInHierarchy());
        Frames(10);
        // The streaks need not all be lit at the same moment, so the brightest one stands for the
        // group.
        float brightest = 0.f;
        for (Transform* t : lines->transform()->children())
            brightest = std::max(brightest, t->object()->GetComponent<Image>()->color.a);
        EXPECT_GT(brightest, 0.2f);
        // Half speed (a power-up): no streak shows.
        generator()->moveSpeed = gc->trackSpeed * 0.5f;
        Frames(2);
        for (Transform* t : lines->transform()->children())
            EXPECT_EQ(t->object()->GetComponent<Image>()->color.a, 0.f);
    }
}

// The card rests for at least 1.5 s, is nearly in the bar at 2.7 s and is hidden by 2.9 s.
// Position and scale are both checked at rest and near the end, since the card moves and shrinks
// together.
TEST_F(RunHudTest, TheMissionCardNamesGemsAndPassesAndShrinksIntoTheMissionBar) {
    Begin(3);
    SceneObject* card = gc->targetPanel;
    auto* rect = card->GetComponent<RectTransform>();
    auto* shrink = card->GetComponent<ShrinkInto>();
    ASSERT_NE(shrink, nullptr);
    EXPECT_EQ(gc->targetMission_Gems->text(), "10");
    EXPECT_EQ(gc->targetMission_Passes->text(), "3");
    EXPECT_TRUE(gc->targetMission_Passes->object()->parentObject()->activeSelf());
    // Above the road: anchored at the top, below the bars.
    EXPECT_EQ(rect->anchorMin.y, 1.f);
    const Vec2 laidOut = rect->anchoredPosition;
    EXPECT_LT(laidOut.y, shrink->toPosition.y);

    Seconds(1.5);
    EXPECT_EQ(rect->anchoredPosition, laidOut);
    EXPECT_EQ(card->transform()->localScale, Vec3(1.f));
    Seconds(1.2);  // 2.7 s: nearly in the bar
    ASSERT_TRUE(card->activeSelf());
    EXPECT_LT(card->transform()->localScale.y, 0.4f);
    // At least four fifths of the way must be done: on a path from -300 to -50 the card would have
    // to be above -100.
    EXPECT_GT(rect->anchoredPosition.y, laidOut.y + 0.8f * (shrink->toPosition.y - laidOut.y));
    Seconds(0.2);
    EXPECT_FALSE(card->activeSelf());
}

TEST_F(RunHudTest, AMissionWithoutPassesLeavesThemOffTheCard) {
    // The mission has to change before Start, which is when the card is filled in.
    Load(3)->missionOvertakes = 0;
    Start();
    EXPECT_FALSE(gc->targetMission_Passes->object()->parentObject()->activeSelf());
}

// Seven lane gems and three bonus gems are set by hand, so each line shows which count it draws
// on: the message and "this run" use the 7, the results list 7, 3 and their sum of 10.
TEST_F(RunHudTest, TheWinPanelKeepsItsTextsAndAddsTheRunsLines) {
    Begin();
    gc->curruntGemCount = 7;
    gc->quarvelShashka = 3;
    Pass();
    Pass();
    Seconds(2.0);
    gc->ChangeScreens("win");

    Text* message = TextAt(gc->winner_Panel, {1, 0});
    EXPECT_EQ(message->text(), "Congratulations you have successfully completed Level 1\n7");
    EXPECT_EQ(message->maxParagraphs, 1) << "its number shows on a line of its own";
    EXPECT_EQ(gc->winGemsThisRun->text(), "Gems this run: 7");
    EXPECT_EQ(TextAt(gc->winner_Panel, {1, 1, 0})->text(), "7");
    EXPECT_EQ(TextAt(gc->winner_Panel, {1, 2, 0})->text(), "2");

    const GameController::ResultLines& r = gc->winResults;
    // The score is worked out from all ten gems, lane and bonus together.
    const int score = gc->score.Score(10);
    EXPECT_GT(score, 0);
    EXPECT_EQ(r.score->text(), numtext::Grouped(score));
    EXPECT_TRUE(r.newBest->activeSelf()) << "the first run's score is a best";
    EXPECT_EQ(r.best->text(), "");
    EXPECT_EQ(r.laneGems->text(), "7");
    EXPECT_EQ(r.bonusGems->text(), "3");
    EXPECT_EQ(r.allGems->text(), "10");
    EXPECT_EQ(r.bestChain->text(), "\xC3\x97" "2");
    EXPECT_EQ(r.level->text(), "2") << "the level the win reached";
    // The figure depends on how far the run got, so just the unit's last letter is checked; it
    // fits both "m" and "km".
    EXPECT_EQ(r.distance->text().back(), 'm');

    // Beside the save record, never inside it.
    EXPECT_EQ(Prefs::GetInt(kBestScoreKey, -1), score);
    // The -1 default tells a key that was not written from a stored number.
    EXPECT_EQ(Prefs::GetInt(kBestChainKey, -1), 2);
    const std::string record = Prefs::GetString("QuarvelStudio.kvq");
    EXPECT_EQ(record.find("best"), std::string::npos) << record;
}

// The stored best is set before the run begins and is far out of its reach, so the panel must show
// the old figure and leave it in the preferences.
TEST_F(RunHudTest, AFailAfterABetterRunShowsTheBestItDidNotBeat) {
    Prefs::SetInt(kBestScoreKey, 99999);
    Begin();
    gc->curruntGemCount = 2;
    // Hits are repeated until the armour is gone. The cap of ten makes a run that does not end
    // fail at the next check instead of looping forever.
    for (int i = 0; i < 10 && gc->runEnd() == GameController::RunEnd::None; ++i) gc->UpdateHurdleUI(true);
    ASSERT_EQ(gc->runEnd(), GameController::RunEnd::ArmourGone);
    const GameController::ResultLines& r = gc->failResults;
    EXPECT_FALSE(r.newBest->activeSelf());
    EXPECT_EQ(r.best->text(), "Best 99,999");
    // No pass was made, so there is no chain to show and a dash takes its place.
    EXPECT_EQ(r.bestChain->text(), "-");
    EXPECT_EQ(r.laneGems->text(), "2");
    EXPECT_EQ(r.allGems->text(), "2");
    EXPECT_EQ(r.level->text(), "1") << "a lost run stays on its level";
    EXPECT_EQ(Prefs::GetInt(kBestScoreKey, -1), 99999);
}

}  // namespace
