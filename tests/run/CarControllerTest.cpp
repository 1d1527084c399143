/*
 * Runs the player's car frame by frame and checks how `xInput` becomes steering flags, sideways
 * movement, body and wheel angles, tyre effects and sound. Tests set `xInput` directly, as the run
 * controller would, except under tilt control, where the car replaces it from an input device. The
 * first `Frames(1)` lets the car start, so distances and angles are counted from the frames after
 * it. Profile settings choose the tilt source, the feedback players and the haptic pulses.
 */
#include <gtest/gtest.h>

#include "platform/app/Application.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Input.h"
#include "run/CarFixture.h"

using namespace eng;
using car_test::CarTest;

TEST_F(CarTest, SceneStartSetsTheBandSoundsAndLights) {
    car->isLightOn = false;
    Frames(1);
    // x holds the upper edge of the road band and y the lower one.
    EXPECT_EQ(car->limitClamp, Vec2(4.f, -4.f));
    EXPECT_EQ(car->anim, animator);
    EXPECT_EQ(car->carAud, engineSound);
    EXPECT_EQ(car->skidAud, skidSound);
    EXPECT_FLOAT_EQ(engineSound->volume, 0.8f);
    EXPECT_FLOAT_EQ(skidSound->volume, 0.8f);
    EXPECT_FALSE(animator->GetBool("skid"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.f);
}

TEST_F(CarTest, SteeringStateCountsTheDeadZoneEdgesAsCentred) {
    struct Case {
        float input;
        bool left, center, right;
    };
    Frames(1);
    // The dead zone includes its edges: 0.2 is still centred and 0.2001 is already right. The
    // flags change during a frame, so one runs per row.
    for (Case c : {Case{0.f, false, true, false}, Case{0.2f, false, true, false}, Case{-0.2f, false, true, false},
                   Case{0.2001f, false, false, true}, Case{-0.2001f, true, false, false},
                   Case{1.f, false, false, true}, Case{-1.f, true, false, false}}) {
        SCOPED_TRACE(c.input);
        car->xInput = c.input;
        Frames(1);
        EXPECT_EQ(car->isLeft, c.left);
        EXPECT_EQ(car->isCenter, c.center);
        EXPECT_EQ(car->isRight, c.right);
    }
}

TEST_F(CarTest, ButtonsSlideTheCarEightUnitsPerSecondPerInput) {
    Frames(1);
    car->xInput = 0.5f;
    Frames(30);
    // Half input at 8 units per second for 30 frames of 1/60 s is 2 units, well short of the clamp
    // at 6.
    EXPECT_NEAR(X(), 0.5f * 8.f * 30.f / 60.f, 1e-4f);
}

TEST_F(CarTest, YawStepsOneDegreePerFrameAndStopsPastTheClamp) {
    Frames(1);
    car->xInput = 1.f;
    Frames(5);
    EXPECT_FLOAT_EQ(car->yAngle, -5.f);
    Frames(30);
    // 35 steps have run by now, but the yaw holds at 13 degrees. Steering right makes it negative.
    EXPECT_FLOAT_EQ(car->yAngle, -13.f);
    EXPECT_FLOAT_EQ(car->zAngle, 7.f);
    EXPECT_EQ(body->transform()->localEulerAngles, Vec3(0.f, -13.f, -7.f));
    // The wheels' hub takes the body's pose; the front wheels turn a share further the same way.
    EXPECT_EQ(car->wheelFL->transform()->parent()->localEulerAngles, Vec3(0.f, -13.f, -7.f));
    for (SceneObject* w : {car->wheelFL, car->wheelFR}) {
        // This angle is local to the hub, which is already turned by -13, so the wheel's share
        // adds to the body's yaw.
        const float y = w->transform()->localEulerAngles.y;
        EXPECT_LT(y, 0.f);
        EXPECT_GT(y, -13.f);
    }

    car->xInput = 0.f;
    Frames(5);
    // Centring also goes one degree per frame: -13 plus 5 is -8. The next 20 frames exceed the 8
    // degrees left, so the yaw must rest at 0 without swinging past it.
    EXPECT_FLOAT_EQ(car->yAngle, -8.f);
    Frames(20);
    EXPECT_FLOAT_EQ(car->yAngle, 0.f);

    car->xInput = -1.f;
    Frames(40);
    EXPECT_FLOAT_EQ(car->yAngle, 13.f);
}

TEST_F(CarTest, TheClampHoldsTheCarAndTheRoadBandIsTwoUnitsNarrower) {
    struct Case {
        float x;
        bool inLimit;
    };
    Frames(1);
    car->xInput = 0.f;
    // The band's edges count as outside, so 3.99 is in and 4 is out. Positions between 4 and 6
    // raise the popup but are not pushed back, since the clamp lies at 6.
    for (Case c : {Case{0.f, true}, Case{3.99f, true}, Case{-3.99f, true}, Case{4.f, false}, Case{-4.f, false},
                   Case{5.5f, false}, Case{-6.f, false}}) {
        SCOPED_TRACE(c.x);
        PlaceAt(c.x);
        Frames(1);
        EXPECT_EQ(car->isInLimit, c.inLimit);
        EXPECT_EQ(car->offLimit_Popup->activeSelf(), !c.inLimit);
        EXPECT_FLOAT_EQ(X(), c.x);
    }
    PlaceAt(0.f);
    car->xInput = 1.f;
    // Two seconds at 8 units per second would cover 16 units, so the car is certain to reach the
    // clamp. The 240 frames back would cover 32, more than the 12 between both ends.
    Frames(120);
    EXPECT_FLOAT_EQ(X(), 6.f);
    EXPECT_FALSE(car->isInLimit);
    car->xInput = -1.f;
    Frames(240);
    EXPECT_FLOAT_EQ(X(), -6.f);
    EXPECT_TRUE(car->offLimit_Popup->activeSelf());
}

TEST_F(CarTest, TurningShowsTyreEffectsStartsTheSkidAndHalvesTheEngine) {
    Frames(1);
    car->xInput = 1.f;
    Frames(1);
    EXPECT_TRUE(car->rearTyerBlaz_Left->activeSelf());
    EXPECT_TRUE(car->rearTyerBlaz_Right->activeSelf());
    EXPECT_TRUE(skidSound->isPlaying());
    EXPECT_FLOAT_EQ(engineSound->volume, 0.4f);
    Frames(10);
    EXPECT_TRUE(skidSound->isPlaying()) << "the skid keeps playing while turning";

    car->xInput = 0.f;
    Frames(1);
    EXPECT_FALSE(car->rearTyerBlaz_Left->activeSelf());
    EXPECT_FALSE(car->rearTyerBlaz_Right->activeSelf());
    EXPECT_FALSE(skidSound->isPlaying());
    EXPECT_FLOAT_EQ(engineSound->volume, 0.8f);
}

TEST_F(CarTest, AfterTheRunIsOverTurningNoLongerStartsTheSkid) {
    Frames(1);
    car->isGameOver = true;
    car->xInput = -1.f;
    Frames(3);
    // The end of the run blocks the skid but not the tyre effects, which still follow the
    // steering.
    EXPECT_TRUE(car->rearTyerBlaz_Left->activeSelf());
    EXPECT_FALSE(skidSound->isPlaying());
    // A direct request is refused as well, leaving both the animator flag and the sound off.
    car->ActivateSkiding(true);
    EXPECT_FALSE(animator->GetBool("skid"));
    EXPECT_FALSE(skidSound->isPlaying());
}

TEST_F(CarTest, ASkidRequestWhileCentredIsStoppedByTheNextPose) {
    Frames(1);
    car->xInput = 0.f;
    car->ActivateSkiding(true);
    EXPECT_TRUE(animator->GetBool("skid"));
    EXPECT_TRUE(skidSound->isPlaying());
    Frames(1);
    // The per-frame pose stops the sound of a centred car but leaves the animator flag, which
    // stays set until `ActivateSkiding(false)`.
    EXPECT_TRUE(animator->GetBool("skid"));
    EXPECT_FALSE(skidSound->isPlaying());

    car->ActivateSkiding(false);
    EXPECT_FALSE(animator->GetBool("skid"));
}

TEST_F(CarTest, WheelPlacementPutsTheTyreEffectsOnTheRearWheels) {
    const Vec3 fr{0.8f, 0.3f, 1.3f}, fl{-0.8f, 0.3f, 1.3f}, rr{0.8f, 0.3f, -1.2f}, rl{-0.8f, 0.3f, -1.2f};
    // Arguments run front to rear with right before left; negative x is the left side. The
    // positions apply at once, without a frame.
    car->UpdateWheelPos(fr, fl, rr, rl);
    EXPECT_EQ(car->wheelFR->transform()->localPosition, fr);
    EXPECT_EQ(car->wheelFL->transform()->localPosition, fl);
    EXPECT_EQ(car->wheelRR->transform()->localPosition, rr);
    EXPECT_EQ(car->wheelRL->transform()->localPosition, rl);
    EXPECT_EQ(car->rearTyerBlaz_Right->transform()->localPosition, rr);
    EXPECT_EQ(car->rearTyerBlaz_Left->transform()->localPosition, rl);
}

TEST_F(CarTest, FeedbackPlayersNeedQualityWhilePulsesNeedOnlyVibration) {
    struct Case {
        int quality;
        bool vibration;
        bool isHurdle;
        int hitPlays, passPlays;
        int pulses;
        HapticKind kind;
    };
    Frames(1);
    // Play counts keep growing over the rows, so the expected ones are summed too. The pulse list
    // is cleared per row instead.
    int hits = 0, passes = 0;
    for (Case c : {Case{0, true, true, 0, 0, 1, HapticKind::Warning}, Case{0, true, false, 0, 0, 1, HapticKind::Success},
                   Case{1, false, true, 1, 0, 0, HapticKind::Warning}, Case{2, true, false, 0, 1, 1, HapticKind::Success},
                   Case{0, false, false, 0, 0, 0, HapticKind::Success}}) {
        SCOPED_TRACE(testing::Message() << "quality " << c.quality << " hurdle " << c.isHurdle);
        auto& pulses = engine->Get<HapticsSystem>().pulses;
        pulses.clear();
        profile->qualityLevel = c.quality;
        profile->isVibration = c.vibration;
        car->CarFeedbackCall(c.isHurdle);
        hits += c.hitPlays;
        passes += c.passPlays;
        EXPECT_EQ(hit->playCount(), hits);
        EXPECT_EQ(pass->playCount(), passes);
        // An assert, because `pulses[0]` below must not be read from an empty list. Rows without a
        // pulse leave `kind` unchecked.
        ASSERT_EQ(static_cast<int>(pulses.size()), c.pulses);
        if (c.pulses) {
            EXPECT_EQ(pulses[0], c.kind);
        }
    }
    car->hitFeedback = car->passFeedback = nullptr;
    car->CarFeedbackCall(true);  // empty players are skipped
}

TEST_F(CarTest, TiltWithNoMotionSensorReadsTheHorizontalAxis) {
    profile->isTiltControl = true;
    Frames(1);
    engine->Get<InputSystem>().SetAxis("Horizontal", -0.5f);
    car->xInput = 0.9f;  // what the run controller wrote is replaced
    Frames(30);
    EXPECT_FLOAT_EQ(car->xInput, -0.5f);
    EXPECT_TRUE(car->isLeft);
    // The axis slides the car at the buttons' 8 units per second: -0.5 for half a second gives -2.
    EXPECT_NEAR(X(), -0.5f * 8.f * 30.f / 60.f, 1e-4f);
    EXPECT_FALSE(log.Contains("Not Editor"));
}

TEST_F(CarTest, TiltOnTheDeviceReadsTheAccelerometerAndSaysSoEveryFrame) {
    engine->Get<InputSystem>().SetMotionSensorFound(true);
    profile->isTiltControl = true;
    Frames(1);
    engine->Get<InputSystem>().InjectAccelerometer(Vec3(0.25f, 0.f, -1.f));
    // Drops whatever the starting frame logged, so the count of 30 belongs to the loop alone.
    log.Clear();
    for (int i = 0; i < 30; ++i) {
        // Written again before each frame to show that the accelerometer's 0.25 wins over it.
        car->xInput = -1.f;
        Frames(1);
    }
    EXPECT_FLOAT_EQ(car->xInput, 0.25f);
    // The accelerometer uses a factor of 10, not 8: 10 times 0.25 for half a second is 1.25 units.
    EXPECT_NEAR(X(), 10.f * 0.25f * 30.f / 60.f, 1e-4f);
    EXPECT_EQ(log.Count("Not Editor"), 30);
}

TEST_F(CarTest, NothingSlidesWhileTimeStandsStill) {
    Frames(1);
    car->xInput = 1.f;
    Time::timeScale = 0.f;
    Frames(30);
    EXPECT_FLOAT_EQ(X(), 0.f);
    // Steering flags come from the input and not from elapsed time, so they still change while the
    // car stands still.
    EXPECT_TRUE(car->isRight);
    // The time scale is static, so it is put back before another test runs in the same process.
    Time::timeScale = 1.f;
}
