// The run controller's per-step and control behaviour on a small fixture: the controller, a
// bend controller and a car, driven by direct physics-step calls.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Render.h"
#include "run/CarController.h"
#include "run/GameController.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class RunStepTest : public testing_support::EngineTest {
protected:
    // No scene is loaded here, so the links to the bend controller and the car are set by hand
    // before any step runs.
    RunStepTest() {
        SceneObject* obj = world().CreateObject("GameController");
        gc = obj->AddComponent<GameController>();
        bend = world().CreateObject("CurvedWorld")->AddComponent<CurvedWorldController>();
        car = world().CreateObject("PlayerCar")->AddComponent<CarController>();
        gc->curvedController = bend;
        gc->carScr = car;
    }
    void Step(int n = 1) {
        // FixedUpdate is called directly, outside the engine's loop, so the step length is set
        // here; every step then lasts the same fixed time.
        Time::deltaTime = Time::fixedDeltaTime;
        for (int i = 0; i < n; ++i) gc->FixedUpdate();
    }

    GameController* gc = nullptr;
    CurvedWorldController* bend = nullptr;
    CarController* car = nullptr;
};

TEST_F(RunStepTest, TheBendsSwingBetweenTheirLimitsStartingByShrinking) {
    for (float start : {0.f, 1.5f, -0.7f}) {
        SCOPED_TRACE(start);
        gc->horizontalShift = start;
        // The vertical bend runs from -1.5 to 0, so a positive start such as 1.5 would be out of
        // range and is replaced by -0.5.
        gc->verticalShift = start > 0.f ? -0.5f : start;
        gc->hShift = gc->vShift = false;
        const float v0 = gc->verticalShift;
        Step();
        // A rate of 0.05 per second over a 0.02 s step is 0.001 per step.
        EXPECT_FLOAT_EQ(gc->horizontalShift, start - 0.05f * 0.02f);
        EXPECT_FLOAT_EQ(gc->verticalShift, v0 - 0.05f * 0.02f);
        EXPECT_EQ(bend->horizontalBendSize, gc->horizontalShift);
        EXPECT_EQ(bend->verticalBendSize, gc->verticalShift);

        float hMin = 1e9f, hMax = -1e9f, vMin = 1e9f, vMax = -1e9f;
        // Four full horizontal swings: 4 x 80 s of game time.
        for (int i = 0; i < 16000; ++i) {
            Step();
            hMin = std::min(hMin, gc->horizontalShift);
            hMax = std::max(hMax, gc->horizontalShift);
            vMin = std::min(vMin, gc->verticalShift);
            vMax = std::max(vMax, gc->verticalShift);
        }
        // The direction turns only once a limit has been reached, so a value may pass it by up to
        // one step: the lowest horizontal bend lies between -2.001 and -2.
        const float step = 0.05f * 0.02f;
        EXPECT_LE(hMin, -2.f);
        EXPECT_GE(hMin, -2.f - step);
        EXPECT_GE(hMax, 2.f);
        EXPECT_LE(hMax, 2.f + step);
        EXPECT_LE(vMin, -1.5f);
        EXPECT_GE(vMin, -1.5f - step);
        EXPECT_GE(vMax, 0.f);
        EXPECT_LE(vMax, step);
    }
}

TEST_F(RunStepTest, SteeringButtonsEaseTheInputInAndReleaseStopsItAtOnce) {
    for (int asked : {1, -1}) {
        SCOPED_TRACE(asked);
        gc->Btn_Turn_Down(asked);
        EXPECT_EQ(gc->xIn, static_cast<float>(asked));
        EXPECT_EQ(car->xInput, 0.f);  // pressing does not jump
        float previous = 0.f;
        for (int i = 0; i < 200; ++i) {
            Step();
            const float x = car->xInput;
            // Each step closes a fifth of the remaining gap. Asked for 1, the input goes 0.2,
            // 0.36, 0.488 and so on, so it slows down near the target and does not overshoot.
            EXPECT_NEAR(x, previous + (asked - previous) * 0.2f, 1e-6f);
            EXPECT_LE(std::abs(x), 1.f);                // never past the asked value
            EXPECT_GE(std::abs(x), std::abs(previous));  // always towards it
            previous = x;
        }
        EXPECT_NEAR(car->xInput, static_cast<float>(asked), 1e-4f);
        // Zero skips the easing and clears both values at once. The extra step afterwards shows
        // that no leftover target pulls the input away from 0 again.
        gc->Btn_Turn_Down(0);
        EXPECT_EQ(car->xInput, 0.f);
        EXPECT_EQ(gc->xIn, 0.f);
        Step();
        EXPECT_EQ(car->xInput, 0.f);
    }
}

TEST_F(RunStepTest, TheFadeDarkensOverOneSecondOfStepsThenHides) {
    auto* fader = world().CreateObject("Fader")->AddComponent<Image>();
    gc->fader = fader;
    gc->fBr = 1.f;
    gc->isFading = true;
    Step(25);
    // 25 steps of 0.02 s take 0.5 off the starting brightness of 1.
    EXPECT_NEAR(fader->color.r, 0.5f, 1e-4f);
    EXPECT_EQ(fader->color.r, fader->color.g);
    // Only the colour channels go down. Alpha stays at 1, so the picture turns black and does not
    // become see-through.
    EXPECT_EQ(fader->color.a, 1.f);
    EXPECT_TRUE(fader->object()->activeSelf());
    // This makes 49 steps, which leaves about 0.02 of brightness, so the image must still be
    // showing.
    Step(24);
    EXPECT_TRUE(fader->object()->activeSelf());
    Step(2);  // 1 - 50 x 0.02 in floats lands a hair either side of 0
    EXPECT_FALSE(fader->object()->activeSelf());
    EXPECT_FALSE(gc->isFading);
}

TEST_F(RunStepTest, ThePowerUpPanelToggleFlipsItsFlagAndLayerWeight) {
    // Static because the animator keeps only its address, and the fixture's objects can outlive
    // the test body.
    static const AnimatorController controller{"Panel", {{"closed", {}, 0}, {"glow", {}, 1}}, {}, 2};
    SceneObject* panel = world().CreateObject("PowerUpPanel");
    auto* anim = panel->AddComponent<Animator>();
    anim->controller = &controller;
    gc->sb_anim = anim;
    gc->Btn_Steady();
    EXPECT_TRUE(gc->isSBActive);
    EXPECT_TRUE(anim->GetBool("active"));
    // The weight of layer 1 runs opposite to the flag: 0 while the panel is active, 1 once it is
    // closed again.
    EXPECT_EQ(anim->GetLayerWeight(1), 0.f);
    gc->Btn_Steady();
    EXPECT_FALSE(gc->isSBActive);
    EXPECT_FALSE(anim->GetBool("active"));
    EXPECT_EQ(anim->GetLayerWeight(1), 1.f);
}

}  // namespace
