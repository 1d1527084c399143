#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "audio/SoundManager.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "profile/GameData.h"
#include "run/RunSceneFixture.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {

class RunPowerUpTest : public testing_support::RunSceneTest {
protected:
    void StartWith(int parachutes, int turtles) {
        comunication* p = Load(5);
        p->powerUpCounts[kParachute] = parachutes;
        p->powerUpCounts[kTurtle] = turtles;
        Start();
        normal = gc->trackSpeed;
        ASSERT_GT(normal, 0.f);
    }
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
    gc->powerUpBtns[kParachute]->Click();
    EXPECT_EQ(profile->powerUpCounts[kParachute], 0);
    GameData saved;
    std::string error;
    ASSERT_TRUE(Json::FromJson(Prefs::GetString("QuarvelStudio.kvq"), saved, error)) << error;
    EXPECT_EQ(saved.powerUpCounts_SR[kParachute], 0);
    EXPECT_EQ(gc->t, 10.f);
    EXPECT_TRUE(gc->steadyBar->activeSelf());
    EXPECT_TRUE(gc->isSteadyBarActive);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f);
    EXPECT_FALSE(gc->powerUpBtns[kParachute]->interactable);
    EXPECT_TRUE(gc->powerUpBtns[kTurtle]->interactable);
    EXPECT_TRUE(gc->isSBActive);  // the panel toggled
    EXPECT_EQ(TimerSounds(), 1);

    Seconds(2.0);
    EXPECT_NEAR(gc->steadyTimmer, 8.f, 0.05f);
    EXPECT_NEAR(gc->steadyBarFront->fillAmount, 0.8f, 0.01f);
    gc->powerUpBtns[kTurtle]->Click();
    EXPECT_EQ(profile->powerUpCounts[kTurtle], 0);
    EXPECT_EQ(gc->t, 5.f);
    EXPECT_EQ(gc->steadyTimmer, 5.f);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f);  // half of the normal speed, not a quarter
    EXPECT_FALSE(gc->isSBActive);
    EXPECT_EQ(TimerSounds(), 2);

    // A click with nothing left does nothing: no count below zero, no restarted timer, no
    // second slow-down and no timer sound.
    Seconds(1.0);
    const float timerBefore = gc->steadyTimmer;
    ASSERT_NEAR(timerBefore, 4.f, 0.05f);
    gc->powerUpBtns[kTurtle]->interactable = true;
    gc->powerUpBtns[kTurtle]->Click();
    EXPECT_EQ(profile->powerUpCounts[kTurtle], 0);
    EXPECT_EQ(gc->steadyTimmer, timerBefore);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f);
    EXPECT_EQ(TimerSounds(), 2);
    gc->powerUpBtns[kTurtle]->interactable = false;

    Seconds(3.9);
    EXPECT_TRUE(gc->isSteadyBarActive);
    Seconds(0.2);
    EXPECT_FALSE(gc->isSteadyBarActive);
    EXPECT_FALSE(gc->steadyBar->activeSelf());
    EXPECT_EQ(speed(), normal);
    EXPECT_TRUE(gc->powerUpBtns[kParachute]->interactable);
    EXPECT_TRUE(gc->powerUpBtns[kTurtle]->interactable);
    EXPECT_FALSE(gc->steadyBtnPanel->activeSelf());  // none left
}

// The toggle opens every power-up button the table has, and while they are folded away it is
// the toggle, the child after them, that glows, never a power-up.
TEST_F(RunPowerUpTest, TheToggleOpensEveryPowerUpButtonAndGlowsWhileTheyAreClosed) {
    Load(5)->powerUpCounts.fill(1);
    Start();
    SceneObject* panel = gc->steadyBtnPanel;
    ASSERT_EQ(panel->transform()->childCount(), kPowerUpCount + 1);
    SceneObject* toggle = panel->child(kPowerUpCount);
    ASSERT_NE(toggle->GetComponent<Button>(), nullptr);
    auto scales = [&](float expected) {
        for (int slot = 0; slot < kPowerUpCount; ++slot)
            EXPECT_EQ(panel->child(slot)->transform()->localScale.x, expected) << panel->child(slot)->name;
        EXPECT_EQ(toggle->transform()->localScale.x, 1.f);
    };
    Frames(30);
    scales(0.f);
    gc->Btn_Steady();
    Frames(30);
    scales(1.f);

    gc->Btn_Steady();
    float toggleLowest = 1.f, powerUpLowest = 1.f;
    for (int f = 0; f < 90; ++f) {
        Frames(1);
        toggleLowest = std::min(toggleLowest, toggle->GetComponent<Image>()->color.a);
        for (int slot = 0; slot < kPowerUpCount; ++slot)
            powerUpLowest = std::min(powerUpLowest, panel->child(slot)->GetComponent<Image>()->color.a);
    }
    EXPECT_LT(toggleLowest, 0.6f);
    EXPECT_EQ(powerUpLowest, 1.f);
    scales(0.f);
}

TEST_F(RunPowerUpTest, ThePanelStaysWhilePowerUpsRemain) {
    StartWith(2, 0);
    gc->powerUpBtns[kParachute]->Click();
    Seconds(10.2);
    EXPECT_FALSE(gc->isSteadyBarActive);
    EXPECT_TRUE(gc->steadyBtnPanel->activeSelf());
    EXPECT_EQ(profile->powerUpCounts[kParachute], 1);
}

TEST_F(RunPowerUpTest, ASkidAcrossTheEndOfAPowerUpEndsAboveTheNormalSpeed) {
    StartWith(0, 1);
    const float skid = gc->skidLimit;
    ASSERT_GT(skid, 0.f);
    gc->powerUpBtns[kTurtle]->Click();
    gc->StartSkiding(true);
    EXPECT_FLOAT_EQ(speed(), normal * 0.5f - skid);
    Seconds(5.2);
    EXPECT_FALSE(gc->isSteadyBarActive);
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
        StartWith(1, 1);
        gc->powerUpBtns[kParachute]->Click();
        Frames(2);
        ASSERT_EQ(Ticking(), 1) << c.then;
        const std::string then = c.then;
        if (then == "pause") {
            gc->ChangeScreens("pause");
            Frames(2);
            EXPECT_EQ(Ticking(), 0) << c.then;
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
            gc->powerUpBtns[kTurtle]->Click();
            Frames(2);
            EXPECT_EQ(Ticking(), 2) << c.then;
            Seconds(5.2);  // the turtle's five seconds end the power-up
            EXPECT_FALSE(gc->isSteadyBarActive);
        }
        EXPECT_EQ(Ticking(), 0) << c.then;
        EXPECT_EQ(Ticks(false), 0) << c.then;
    }
}

// Each row of the power-up table: its button sits in its slot of the panel under its own name,
// shows its own count, spends only its own counter and holds the car back for its own time.
TEST_F(RunPowerUpTest, EveryPowerUpButtonUsesItsOwnRow) {
    for (int id = 0; id < kPowerUpCount; ++id) {
        const PowerUp& row = kPowerUps[id];
        SCOPED_TRACE(std::string(row.name));
        comunication* p = Load(5);
        const auto i = static_cast<std::size_t>(id);
        p->powerUpCounts.fill(4);
        p->powerUpCounts[i] = 3;
        Start();
        ASSERT_NE(gc->powerUpBtns[i], nullptr);
        EXPECT_EQ(gc->powerUpBtns[i]->object(), gc->steadyBtnPanel->child(row.runSlot));
        EXPECT_EQ(gc->powerUpBtns[i]->object()->name, std::string(row.name) + "Button");
        EXPECT_EQ(gc->powerUpCountTxts[i]->text(), "x3");
        gc->powerUpBtns[i]->Click();
        EXPECT_EQ(gc->t, static_cast<float>(row.seconds));
        for (std::size_t r = 0; r < profile->powerUpCounts.size(); ++r) EXPECT_EQ(profile->powerUpCounts[r], r == i ? 2 : 4) << kPowerUps[r].name;
        EXPECT_FALSE(gc->powerUpBtns[i]->interactable);
    }
}

}  // namespace
