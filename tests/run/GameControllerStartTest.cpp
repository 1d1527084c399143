/*
 * Checks the state a run scene is in once it has started: time scale, panels, car and wheels,
 * controls, HUD, music, fade, power-up counts and camera rigs. Load opens a track scene and hands
 * back the player's profile, and Start then lets the scene begin. Whatever a test wants the
 * start-up to see must therefore be written to the profile between those two calls. Results are
 * read from the controller gc and from the captured log, and Seconds steps the game on where a
 * timed change is awaited.
 */
#include <gtest/gtest.h>

#include "audio/SoundManager.h"
#include "platform/audio/Audio.h"
#include "platform/render/Render.h"
#include "run/RunSceneFixture.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {


// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class RunStartTest : public testing_support::RunSceneTest {};

// Time is stopped while the scene loads and runs again after Start, although the target panel is
// still covering the game.
TEST_F(RunStartTest, ASceneWithTheTargetPanelStartsFrozenThenRunsUnderThePanel) {
    Load(3);
    // Activation froze time before the first frame.
    EXPECT_EQ(Time::timeScale, 0.f);
    // Index 0 means that this is the very first line logged, so nothing else has reported before
    // the freeze.
    EXPECT_EQ(log.IndexOf(">>>>TimeMust Be Zero<<<<<<:0"), 0);
    Start();

    // The marker has to exist and to come after the line about the missing save, which shows that
    // the profile is read before the target panel step.
    const int target = log.IndexOf("------+++++++++++++++++++++++-----0");
    ASSERT_GE(target, 0);
    EXPECT_GT(target, log.IndexOf("no data file found yet!"));
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(GameController::ins, gc);
    EXPECT_EQ(gc->curruntSceneID, 3);
    EXPECT_TRUE(gc->targetPanel->activeSelf());
    EXPECT_TRUE(gc->gamePlay_Panel->activeSelf());
    EXPECT_EQ(gc->targetMission_Gems->text(), "10");

    // The two waits bracket the closing time: still open at 2.7 seconds, gone by 2.9.
    Seconds(2.7);
    EXPECT_TRUE(gc->targetPanel->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(gc->targetPanel->activeSelf());
}

// Scene 5 skips the target panel: its marker line is never logged and time already runs after
// Start.
TEST_F(RunStartTest, TheThirdTrackGoesStraightIntoTheGame) {
    Load(5);
    Start();
    EXPECT_FALSE(log.ContainsPrefix("------+++++++++++++++++++++++-----"));
    EXPECT_FALSE(gc->targetPanel->activeSelf());
    EXPECT_TRUE(gc->gamePlay_Panel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_EQ(gc->curruntSceneID, 5);
}

// The profile values differ from the ones other tests rely on, so that each can be recognised in
// the result: picture 2 for the fade and 0.4 for the armour share.
TEST_F(RunStartTest, StartUpSetsCarControlsArmourMissionMusicAndFade) {
    comunication* p = Load(4);
    p->loadingID = 2;
    p->missionArmour = 0.4f;
    Start();

    // The car on its mount, with the wheels on the model's markers.
    ASSERT_NE(gc->carOBJ, nullptr);
    // The model hangs two levels below the controller's parent with a neutral local transform, so
    // its place, turn and size come from the mount alone.
    SceneObject* mount = gc->carControllerParent->child(0)->child(0);
    EXPECT_EQ(gc->carOBJ->parentObject(), mount);
    EXPECT_EQ(gc->carOBJ->transform()->localPosition, Vec3(0.f));
    EXPECT_EQ(gc->carOBJ->transform()->localEulerAngles, Vec3(0.f));
    EXPECT_EQ(gc->carOBJ->transform()->localScale, Vec3(1.f));
    // Child 1 of the model holds the wheel markers in the order front left, front right, rear
    // left, rear right. They only lend their positions and are hidden themselves.
    SceneObject* markers = gc->carOBJ->child(1);
    EXPECT_FALSE(markers->activeSelf());
    EXPECT_EQ(gc->carScr->wheelFL->transform()->localPosition, markers->child(0)->transform()->localPosition);
    EXPECT_EQ(gc->carScr->wheelFR->transform()->localPosition, markers->child(1)->transform()->localPosition);
    EXPECT_EQ(gc->carScr->wheelRL->transform()->localPosition, markers->child(2)->transform()->localPosition);
    EXPECT_EQ(gc->carScr->wheelRR->transform()->localPosition, markers->child(3)->transform()->localPosition);
    // The signs pin the axes: left is negative x and front is positive z, so front left and rear
    // right have opposite signs on both.
    EXPECT_LT(gc->posFL.x, 0.f);
    EXPECT_GT(gc->posFL.z, 0.f);
    EXPECT_GT(gc->posRR.x, 0.f);
    EXPECT_LT(gc->posRR.z, 0.f);

    // Buttons mode: the three buttons, no tilt hint.
    EXPECT_FALSE(gc->controlBtnTilt->activeSelf());
    EXPECT_TRUE(gc->controlBtnLeft->activeSelf());
    EXPECT_TRUE(gc->controlBtnRight->activeSelf());
    EXPECT_TRUE(gc->controlBtnBrake->activeSelf());

    EXPECT_EQ(gc->curruntArmour, 1.f);
    EXPECT_EQ(gc->armourhBar->fillAmount, 1.f);
    // With 0.4 the cost of a hit is (1 - 0.4) / 3 = 0.2 of the bar.
    EXPECT_FLOAT_EQ(gc->armourStrength, (1.f - 0.4f) / 3.f);
    // Gems and overtakes are added together: 10 + 3 = 13.
    EXPECT_EQ(gc->totalCollectableItems, 13.f);
    EXPECT_TRUE(gc->overtakeCounter->object()->parentObject()->activeSelf());
    // The HUD counts against the mission before anything is collected.
    EXPECT_EQ(gc->gemsCounter->text(), "0/10");
    EXPECT_EQ(gc->overtakeCounter->text(), "0 / 3");

    EXPECT_EQ(gc->trackSpeed, generator()->moveSpeed);
    EXPECT_EQ(gc->trackScr, generator());
    EXPECT_EQ(gc->wind, gc->object()->child(1));

    SoundManager* sm = p->audioMgr;
    ASSERT_NE(sm, nullptr);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    // Compared through the manager's own index, so the test holds whichever clip was picked.
    EXPECT_EQ(sm->musicAudio->clip, sm->gamePlayClips[sm->musicIndex()]);

    // The fade starts from the loading picture the loading screen showed, and ends in a second.
    EXPECT_TRUE(gc->fader->object()->activeSelf());
    EXPECT_EQ(gc->fader->sprite, gc->lbgs[2]);
    EXPECT_TRUE(gc->isFading);
    // Halfway through the one-second fade the colour should be near 0.5; the margin of 0.1 absorbs
    // frame steps.
    Seconds(0.5);
    EXPECT_LT(gc->fader->color.r, 0.6f);
    EXPECT_GT(gc->fader->color.r, 0.4f);
    // 0.5 + 0.55 = 1.05 seconds, just past the end of the fade.
    Seconds(0.55);
    EXPECT_FALSE(gc->fader->object()->activeSelf());
    EXPECT_FALSE(gc->isFading);
}

TEST_F(RunStartTest, TiltModeShowsOnlyTheTiltControl) {
    Load(3)->isTiltControl = true;
    Start();
    EXPECT_TRUE(gc->controlBtnTilt->activeSelf());
    EXPECT_FALSE(gc->controlBtnLeft->activeSelf());
    EXPECT_FALSE(gc->controlBtnRight->activeSelf());
    EXPECT_FALSE(gc->controlBtnBrake->activeSelf());
    // Tilt players still have a brake.
    auto* brake = gc->controlBtnTilt->GetComponentInChildren<Button>();
    ASSERT_NE(brake, nullptr);
    EXPECT_TRUE(brake->HasBinding("GameController.StartSkiding(true)"));
    EXPECT_TRUE(brake->usable());
}

// With no overtakes wanted the total is the gems alone, 12 + 0, and the label's whole parent is
// hidden rather than the text only.
TEST_F(RunStartTest, NoOvertakeTargetHidesTheOvertakeCounter) {
    comunication* p = Load(3);
    p->missionOvertakes = 0;
    p->missionGems = 12;
    Start();
    EXPECT_EQ(gc->totalCollectableItems, 12.f);
    EXPECT_FALSE(gc->overtakeCounter->object()->parentObject()->activeSelf());
}

// The label pointers stay null in such a run, so code that writes the counts has to allow for
// that. The 12 second wait shows that the panel does not turn up later either.
TEST_F(RunStartTest, WithoutPowerUpsThePanelStaysHiddenAndOneWarningIsLogged) {
    Load(3);
    Start();
    EXPECT_FALSE(gc->steadyBtnPanel->activeSelf());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_EQ(gc->powerUpCountTxts[kParachute], nullptr);
    Seconds(12.0);
    EXPECT_FALSE(gc->steadyBtnPanel->activeSelf());
}

// Five runs in one engine, the first through Load and four by scene change, still leave a single
// report.
TEST_F(RunStartTest, MissingPowerUpLabelsAreReportedOnceNotAtEveryRun) {
    Load(3);
    Start();
    for (int scene : {4, 5, 3, 3}) {
        engine->scenes().LoadImmediately(scene);
        Frames(2);
        ASSERT_NE(GameController::ins, nullptr);
    }
    EXPECT_EQ(log.Count("Power-up count labels not found (no power-up panel in this run); counts not shown"), 1);
}

// One kind in stock is enough to open the panel, and the kind with none is then listed as x0.
TEST_F(RunStartTest, WithPowerUpsThePanelShowsBothCounts) {
    Load(3)->powerUpCounts[kParachute] = 2;
    Start();
    EXPECT_TRUE(gc->steadyBtnPanel->activeSelf());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(gc->powerUpCountTxts[kParachute]->text(), "x2");
    EXPECT_EQ(gc->powerUpCountTxts[kTurtle]->text(), "x0");
    EXPECT_EQ(gc->powerUpBtns[kParachute]->object(), gc->steadyBtnPanel->child(0));
    EXPECT_EQ(gc->powerUpBtns[kTurtle]->object(), gc->steadyBtnPanel->child(1));
    ASSERT_NE(gc->sb_anim, nullptr);
    EXPECT_FALSE(gc->sb_anim->GetBool("active"));
}

TEST_F(RunStartTest, ASelectedCarOutsideTheCatalogueFallsBackToTheFirstCar) {
    struct Case {
        int cat, car;
        bool valid;
        const char* model;
    };
    // Both ends are tried: car 11 of category 4 exists while 12 does not, and negative numbers are
    // refused for category and car alike.
    const Case cases[] = {{0, 0, true, "Classic Saloon"}, {3, 3, true, "Sports Nebula"}, {4, 11, true, "Jeep"},
                          {5, 0, false, "Classic Saloon"}, {-1, 0, false, "Classic Saloon"}, {0, 4, false, "Classic Saloon"},
                          {4, 12, false, "Classic Saloon"}, {2, -3, false, "Classic Saloon"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cat) + "/" + std::to_string(c.car));
        // The old engine is destroyed before the next is built; assigning directly would have both
        // alive at once. A new engine per case and a cleared log keep one case's warning out of
        // the next count.
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        comunication* p = Load(5);
        p->catID = c.cat;
        p->carID = c.car;
        Start();
        ASSERT_NE(gc->carOBJ, nullptr);
        EXPECT_EQ(gc->carOBJ->name, c.model);
        EXPECT_FALSE(gc->carOBJ->child(1)->activeSelf());
        const std::string warning = "Selected car " + std::to_string(c.cat) + "/" + std::to_string(c.car) +
                                    " (category/index) is not in the catalogue; using car 0 of category 0";
        EXPECT_EQ(log.Count(warning), c.valid ? 0 : 1);
        EXPECT_EQ(p->catID, c.cat);  // the profile is left as it is
    }
}

TEST_F(RunStartTest, DeactivationWritesTheMarkerLine) {
    Load(3);
    Start();
    EXPECT_EQ(log.Count("---------------------------gharaki"), 0);
    gc->object()->SetActive(false);
    EXPECT_EQ(log.Count("---------------------------gharaki"), 1);
}

TEST_F(RunStartTest, TheCameraButtonCyclesTheRigsAndTheWind) {
    Load(3);
    Start();
    ASSERT_EQ(gc->vCams.size(), 3u);
    EXPECT_EQ(RenderSettings::LiveCamera(world()), gc->vCams[0]);
    // Starting from rig 0, five presses go once round and on again, which covers the wrap from 2
    // back to 0.
    const int expected[] = {1, 2, 0, 1, 2};
    for (int id : expected) {
        gc->Btn_CameraSwith();
        EXPECT_EQ(gc->vCamID, id);
        EXPECT_TRUE(log.Contains("virtual camera id: " + std::to_string(id)));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(gc->vCams[i]->object()->activeSelf(), i == id);
        EXPECT_EQ(RenderSettings::LiveCamera(world()), gc->vCams[id]);
        // The wind is shown with rigs 0 and 1 and hidden with rig 2, so it has to come back when
        // the cycle wraps.
        EXPECT_EQ(gc->wind->activeSelf(), id != 2);
    }
}

}  // namespace
