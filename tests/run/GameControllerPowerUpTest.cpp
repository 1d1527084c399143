/*
 * Uses power-ups through the run scene's own buttons and checks the timer, the road speed, the
 * saved stock, the panel and the tick sound. StartWith loads the scene, fills the stock and starts
 * the run; a click then spends one item, halves the speed and sets the timer to ten seconds for a
 * parachute or five for a turtle. When the timer runs out, the normal speed returns. The brake is
 * tested here too because skidding changes the same speed.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/audio/Audio.h"
#include "audio/SoundManager.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "profile/GameData.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

class RunPowerUpTest : public testing_support::RunSceneTest {
protected:
    // The stock goes into the profile between Load and Start, so the run begins with it. The speed
    // read after Start is the reference for the later speed checks.
    void StartWith(int parachutes, int turtles) {
        comunication* p = Load(5);
        p->totalParachuteCount = parachutes;
        p->totalTurtleCount = turtles;
        Start();
        normal = gc->trackSpeed;
        ASSERT_GT(normal, 0.f);
    }
    // Counts by object name, silent sounds included, and leaves out objects that have a parent or
    // are already marked for destruction.
    int TimerSounds() {
        int n = 0;
        for (auto& o : world().objects())
            if (o->name == "TemporarySound" && !o->parentObject() && !o->destroyRequested()) ++n;
        return n;
    }
    // Timer ticks heard now, and timer ticks still there (heard or not).
    int Ticks(bool heard) {
        int n = 0;
        for (auto& o : world().objects()) {
            if (o->name != "TemporarySound" || o->parentObject() || o->destroyRequested()) continue;
            auto* src = o->GetComponent<AudioSource>();
            // Comparing the clip keeps other temporary sounds out. With heard false a paused tick
            // counts too, so a zero then means the tick is gone and not just silent.
            if (src && src->clip == profile->audioMgr->timmer_sfx && (!heard || src->isPlaying())) ++n;
        }
        return n;
    }
    int Ticking() { return Ticks(true); }
    float speed() { return generator()->moveSpeed; }
    float normal = 0.f;
};

TEST_F(RunPowerUpTest, ATurtleDuringAParachuteRestartsTheTimerAtHalfSpeed) {
    StartWith(1, 1);
    gc->parachuteBtn->Click();
    EXPECT_EQ(profile->totalParachuteCount, 0);
    GameData saved;
    std::string error;
    // The save is read right after the click, so the spent parachute has to be stored at once and
    // not at the end of the run.
    ASSERT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), saved, error)) << error;
    EXPECT_EQ(saved.totalParachuteCount_SR, 0);
    EXPECT_EQ(gc->t, 10.f);
    EXPECT_TRUE(gc->steadyBar->activeSelf());
    EXPECT_TRUE(gc->isSteadyBarActive);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f);
    EXPECT_FALSE(gc->parachuteBtn->interactable);
    EXPECT_TRUE(gc->turtleBtn->interactable);
    EXPECT_TRUE(gc->isSBActive);  // the panel toggled
    EXPECT_EQ(TimerSounds(), 1);

    Seconds(2.0);
    EXPECT_NEAR(gc->steadyTimmer, 8.f, 0.05f);
    // Eight of the parachute's ten seconds are left, hence 0.8.
    EXPECT_NEAR(gc->steadyBarFront->fillAmount, 0.8f, 0.01f);
    gc->turtleBtn->Click();
    EXPECT_EQ(profile->totalTurtleCount, 0);
    EXPECT_EQ(gc->t, 5.f);
    // The turtle's five seconds replace the eight that were left; they are not added to them.
    EXPECT_EQ(gc->steadyTimmer, 5.f);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f);  // half of the normal speed, not a quarter
    EXPECT_FALSE(gc->isSBActive);
    EXPECT_EQ(TimerSounds(), 2);

    // A click with nothing left does nothing: no count below zero, no restarted timer, no
    // second slow-down and no timer sound.
    Seconds(1.0);
    const float timerBefore = gc->steadyTimmer;
    ASSERT_NEAR(timerBefore, 4.f, 0.05f);
    // Enabled by hand so that the click gets through and the empty stock alone has to stop it.
    gc->turtleBtn->interactable = true;
    gc->turtleBtn->Click();
    EXPECT_EQ(profile->totalTurtleCount, 0);
    EXPECT_EQ(gc->steadyTimmer, timerBefore);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f);
    EXPECT_EQ(TimerSounds(), 2);
    // Switched off again, so that finding it on after the timer's end shows that the end enabled
    // it.
    gc->turtleBtn->interactable = false;

    // About 4 s were left, so 3.9 s stop just short of the end and the next 0.2 s cross it.
    Seconds(3.9);
    EXPECT_TRUE(gc->isSteadyBarActive);
    Seconds(0.2);
    EXPECT_FALSE(gc->isSteadyBarActive);
    EXPECT_FALSE(gc->steadyBar->activeSelf());
    EXPECT_EQ(speed(), normal);
    EXPECT_TRUE(gc->parachuteBtn->interactable);
    EXPECT_TRUE(gc->turtleBtn->interactable);
    EXPECT_FALSE(gc->steadyBtnPanel->activeSelf());  // none left
}

TEST_F(RunPowerUpTest, ThePanelStaysWhilePowerUpsRemain) {
    StartWith(2, 0);
    gc->parachuteBtn->Click();
    Seconds(10.2);
    EXPECT_FALSE(gc->isSteadyBarActive);
    EXPECT_TRUE(gc->steadyBtnPanel->activeSelf());
    EXPECT_EQ(profile->totalParachuteCount, 1);
}

TEST_F(RunPowerUpTest, ASkidAcrossTheEndOfAPowerUpEndsAboveTheNormalSpeed) {
    StartWith(0, 1);
    const float skid = gc->skidLimit;
    ASSERT_GT(skid, 0.f);
    gc->turtleBtn->Click();
    gc->StartSkiding(true);
    // A skid takes skidLimit off the current speed, and its release adds the same amount back.
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f - skid);
    Seconds(5.2);
    EXPECT_FALSE(gc->isSteadyBarActive);
    // The end of the power-up sets the normal speed outright, whatever the skid had taken off, and
    // the release still adds skidLimit. With a normal speed of 20 and a limit of 4, the speed goes
    // 10, 6, 20, 24.
    EXPECT_EQ(speed(), normal);
    gc->StartSkiding(false);
    EXPECT_FLOAT_EQ(speed(), normal + skid);
}

TEST_F(RunPowerUpTest, TheBrakeButtonSkidsWhileHeld) {
    StartWith(0, 0);
    auto* brake = gc->controlBtnBrake->GetComponent<Button>();
    // The binding text names both the method and its argument, so it fails if the scene wires the
    // button to something else.
    ASSERT_TRUE(brake->HasBinding("GameController.StartSkiding(true)"));
    brake->PointerDown();
    EXPECT_FLOAT_EQ(speed(), normal - gc->skidLimit);
    brake->PointerUp();
    EXPECT_FLOAT_EQ(speed(), normal);

    auto* right = gc->controlBtnRight->GetComponent<Button>();
    auto* left = gc->controlBtnLeft->GetComponent<Button>();
    EXPECT_TRUE(right->HasBinding("GameController.Btn_Turn_Down(1)"));
    EXPECT_TRUE(left->HasBinding("GameController.Btn_Turn_Down(-1)"));
    right->PointerDown();
    EXPECT_EQ(gc->xIn, 1.f);
    right->PointerUp();
    EXPECT_EQ(gc->xIn, 0.f);
    left->PointerDown();
    EXPECT_EQ(gc->xIn, -1.f);
    left->PointerUp();
    EXPECT_EQ(gc->xIn, 0.f);
}

// The power-up's tick keeps the run's time: silent while the run is paused, gone with the
// power-up (a longer one cut short by a second included) and on the win and fail screens.
TEST_F(RunPowerUpTest, ThePowerUpTickStopsWithItsPowerUpAndPausesWithTheRun) {
    struct Case {
        const char* then;
    };
    const Case cases[] = {{"pause"}, {"win"}, {"fail"}, {"turtle cuts the parachute short"}};
    for (const Case& c : cases) {
        // Loads the scene anew, so each case starts with a full stock and no tick left from the
        // case before.
        StartWith(1, 1);
        gc->parachuteBtn->Click();
        Frames(2);
        ASSERT_EQ(Ticking(), 1) << c.then;
        const std::string then = c.then;
        if (then == "pause") {
            gc->ChangeScreens("pause");
            Frames(2);
            EXPECT_EQ(Ticking(), 0) << c.then;
            // If the timer ran on during the pause, the power-up would be over by now and no tick
            // could come back on the game screen.
            Seconds(20.0);  // far past the parachute's ten seconds
            EXPECT_EQ(Ticking(), 0) << c.then;
            gc->ChangeScreens("game");
            Frames(2);
            EXPECT_EQ(Ticking(), 1) << c.then;  // the power-up is still on: so is its tick
            Seconds(10.2);
            EXPECT_FALSE(gc->isSteadyBarActive);
        } else if (then == "win" || then == "fail") {
            gc->ChangeScreens(then);
            Frames(2);
            EXPECT_EQ(Ticking(), 0) << c.then;
            EXPECT_EQ(Ticks(false), 0) << c.then;
        } else {
            Seconds(1.0);
            gc->turtleBtn->Click();
            Frames(2);
            EXPECT_EQ(Ticking(), 2) << c.then;
            // This is 6.2 s after the parachute was opened, short of its own ten seconds, so its
            // tick has to be ended by the power-up and cannot just have run out.
            Seconds(5.2);  // the turtle's five seconds end the power-up
            EXPECT_FALSE(gc->isSteadyBarActive);
        }
        EXPECT_EQ(Ticking(), 0) << c.then;
        EXPECT_EQ(Ticks(false), 0) << c.then;
    }
}

}  // namespace
