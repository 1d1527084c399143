/*
 * Checks input as a behaviour sees it. Tests inject keys, stick, axis or touch values into
 * InputSystem, run a frame, and read what Probe sampled through the static Input calls in its
 * Update. Expectations on those values therefore describe the frame just run, and two injections
 * without a frame between them land in the same sample. Accelerometer readings are checked
 * directly, with no frame in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// What behaviours see, frame by frame.
class Probe : public Behaviour {
public:
    struct Seen {
        float axis;
        bool key, down, up;
        int touches;
        TouchPhase phase;
        Vec2 pos;
    };
    std::vector<Seen> frames;
    KeyCode watch = KeyCode::Escape;
    void Update() override {
        // Canceled and (-1, -1) are placeholders that stay when there is no touch, so phase and
        // pos mean something only if touches is above 0.
        Seen s{Input::GetAxis("Horizontal"), Input::GetKey(watch), Input::GetKeyDown(watch), Input::GetKeyUp(watch),
               Input::touchCount(), TouchPhase::Canceled, Vec2(-1.f)};
        if (s.touches > 0) {
            s.phase = Input::GetTouch(0).phase;
            s.pos = Input::GetTouch(0).position;
        }
        frames.push_back(s);
    }
};

class InputTest : public testing_support::EngineTest {
protected:
    InputTest() {
        probe = world().CreateObject("probe")->AddComponent<Probe>();
        // The samples from this starting frame are thrown away, so a test begins with an empty
        // list.
        Frames(1);  // started
        probe->frames.clear();
    }
    InputSystem& in() { return engine->Get<InputSystem>(); }
    // Needs at least one frame run since the constructor, as back() on an empty vector is
    // undefined.
    const Probe::Seen& last() { return probe->frames.back(); }
    Probe* probe;
};

TEST_F(InputTest, KeysAreDownForTheirFrameAndHeldUntilReleased) {
    in().InjectKey(KeyCode::Escape, true);
    Frames(1);
    EXPECT_TRUE(last().key && last().down && !last().up);
    Frames(1);
    EXPECT_TRUE(last().key && !last().down && !last().up);
    in().InjectKey(KeyCode::Escape, false);
    Frames(1);
    EXPECT_TRUE(!last().key && !last().down && last().up);
    // Tapped within one frame: the press still shows.
    in().InjectKey(KeyCode::Escape, true);
    in().InjectKey(KeyCode::Escape, false);
    Frames(1);
    // Down and up record what happened during the frame, while key is the state at its end, so a
    // quick tap sets both edges and leaves key false.
    EXPECT_TRUE(last().down && last().up && !last().key);
    // None is also what an unknown name such as "Q" turns into, so it must not read as pressed.
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::None));
    EXPECT_EQ(KeyCodeFromName("escape"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("Back"), KeyCode::Escape);
    EXPECT_EQ(KeyCodeFromName("LeftArrow"), KeyCode::LeftArrow);
    EXPECT_EQ(KeyCodeFromName("Q"), KeyCode::None);
}

TEST_F(InputTest, HorizontalAxisComesFromKeysStickOrAnInjectedValue) {
    struct Case {
        std::vector<KeyCode> held;
        float stick;
        float injected;
        float axis;
    };
    // Opposite keys cancel: -1 + 1 = 0. Between keys and stick the larger magnitude wins, so -1
    // beats 0.5. A nonzero injected value replaces both: -0.25 is the result even with the right
    // arrow held, and 3 is cut to 1. Injected 0 leaves keys and stick in charge.
    const Case cases[] = {
        {{}, 0.f, 0.f, 0.f},
        {{KeyCode::LeftArrow}, 0.f, 0.f, -1.f},
        {{KeyCode::A}, 0.f, 0.f, -1.f},
        {{KeyCode::RightArrow}, 0.f, 0.f, 1.f},
        {{KeyCode::D}, 0.f, 0.f, 1.f},
        {{KeyCode::LeftArrow, KeyCode::D}, 0.f, 0.f, 0.f},
        {{}, 0.6f, 0.f, 0.6f},
        {{}, 0.1f, 0.f, 0.f},                   // inside the dead zone
        {{KeyCode::LeftArrow}, 0.5f, 0.f, -1.f},  // the key is pushed further
        {{KeyCode::RightArrow}, 0.f, -0.25f, -0.25f},
        {{}, 0.f, 3.f, 1.f},                    // clamped
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.held) in().InjectKey(k, true);
        in().SetControllerAxis(c.stick);
        in().SetAxis("Horizontal", c.injected);
        Frames(1);
        EXPECT_FLOAT_EQ(last().axis, c.axis) << c.held.size() << " keys, stick " << c.stick << ", injected " << c.injected;
        // The release reaches the engine with the next case's input. D is held in two cases
        // running, which works because its new press is injected after this release.
        for (KeyCode k : c.held) in().InjectKey(k, false);
    }
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(InputTest, TouchPhasesFollowTheFingerAndEachShowsForAFrame) {
    // 3 is the finger's id, not its index; Probe finds this touch at index 0.
    in().InjectTouch(3, TouchPhase::Began, {500, 200});
    Frames(1);
    EXPECT_EQ(last().touches, 1);
    EXPECT_EQ(last().phase, TouchPhase::Began);
    Frames(1);
    EXPECT_EQ(last().phase, TouchPhase::Stationary);
    in().InjectTouch(3, TouchPhase::Moved, {400, 200});
    Frames(1);
    EXPECT_EQ(last().phase, TouchPhase::Moved);
    EXPECT_EQ(last().pos, Vec2(400, 200));
    Frames(1);
    EXPECT_EQ(last().phase, TouchPhase::Stationary);
    in().InjectTouch(3, TouchPhase::Ended, {400, 200});
    Frames(1);
    EXPECT_EQ(last().phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(last().touches, 0);

    // A tap inside one frame: began now, ended the next frame.
    in().InjectTouch(0, TouchPhase::Began, {10, 10});
    in().InjectTouch(0, TouchPhase::Moved, {12, 10});
    in().InjectTouch(0, TouchPhase::Ended, {12, 10});
    Frames(1);
    EXPECT_EQ(last().phase, TouchPhase::Began);
    // The move is folded into the Began sample: its position is used, but it gets no Moved frame
    // of its own.
    EXPECT_EQ(last().pos, Vec2(12, 10));
    Frames(1);
    EXPECT_EQ(last().phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(last().touches, 0);
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a blank touch
}

TEST_F(InputTest, AccelerometerReadsRawUntilCalibratedThenRelativeToTheCalibratedPose) {
    EXPECT_EQ(Input::acceleration(), Vec3(0, 0, -1));  // no sensor: lying flat
    in().InjectAccelerometer({0.3f, 0.1f, -0.95f});
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.3f);
    // Takes the current reading as the new rest pose, so that same reading now comes back as (0,
    // 0, -1).
    Input::CalibrateAccelerometer();  // the player holds the phone like this and resets
    Vec3 a = Input::acceleration();
    EXPECT_NEAR(a.x, 0.f, 1e-6f);
    EXPECT_NEAR(a.y, 0.f, 1e-6f);
    EXPECT_NEAR(a.z, -1.f, 1e-6f);
    in().InjectAccelerometer({0.5f, 0.1f, -0.85f});
    // 0.5 - 0.3 = 0.2: calibration works as a plain offset from the stored reading.
    EXPECT_NEAR(Input::acceleration().x, 0.2f, 1e-6f);
    Input::ResetCalibration();
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.5f);
}

}  // namespace
