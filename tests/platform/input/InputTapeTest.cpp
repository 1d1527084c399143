// Recording and playing back a stretch of input: frames cut to whole ticks with nothing of the
// clock lost, the same frames and presses played back, and the live devices held back meanwhile
// except the way out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/InputTape.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Builds a canvas with two buttons whose listeners append to trace, so a test can compare the
// exact order of presses heard. Only leave is marked liveDuringPlayback; brake keeps the default
// and stands for the ordinary controls.
class InputTapeTest : public testing_support::EngineTest {
protected:
    InputTapeTest() {
        SceneObject* canvas = world().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        brake = AddButton(canvas, "brake");
        brake->AddPointerDownListener("GameController.StartSkiding(true)", [this] { trace.push_back("brake on"); });
        brake->AddPointerUpListener("GameController.StartSkiding(false)", [this] { trace.push_back("brake off"); });
        leave = AddButton(canvas, "leave");
        leave->liveDuringPlayback = true;
        leave->AddListener("GameController.Btn_LeaveWatch", [this] { trace.push_back("leave"); });
    }
    Button* AddButton(SceneObject* canvas, const char* name) {
        SceneObject* o = world().CreateObject(name, canvas->transform());
        o->AddComponent<RectTransform>();
        return o->AddComponent<Button>();
    }
    InputTape& tape() { return engine->Get<InputTape>(); }
    InputSystem& input() { return engine->Get<InputSystem>(); }
    EventSystem& ui() { return engine->Get<EventSystem>(); }

    Button* brake;
    Button* leave;
    std::vector<std::string> trace;
};

// Runs each list of frame lengths through a recording, then plays it back at another pace and
// compares the lengths frame by frame.
TEST_F(InputTapeTest, FramesAreWholeTicksAndTheClockLosesNothing) {
    struct Case {
        const char* what;
        std::vector<float> frames;
    };
    // A tick is 1/240 s, since 1/60 s is four of them. At 144 Hz a frame is about 1.67 ticks, so
    // whole-tick frames must vary in length to keep up with the clock; the 0.001 s frame is only
    // 0.24 of a tick.
    const Case cases[] = {
        {"a steady 60", std::vector<float>(120, 1.f / 60.f)},
        {"paced 60 that runs a little long", std::vector<float>(120, 1.f / 60.f + 0.0004f)},
        {"a 144 Hz display", std::vector<float>(200, 1.f / 144.f)},
        {"stalls and short frames", {0.1f, 0.001f, 0.03f, 0.0001f, 0.05f, 0.016f, 0.017f, 0.1f}},
    };
    for (const Case& c : cases) {
        tape().StartRecording();
        double real = 0.0, game = 0.0;
        std::vector<float> lengths;
        for (float dt : c.frames) {
            // unscaledTime is not reset between cases, so the game time is summed from
            // differences.
            const double before = Time::unscaledTime;
            engine->Frame(dt);
            real += dt;
            game += Time::unscaledTime - before;
            lengths.push_back(Time::unscaledDeltaTime);
            const double ticks = Time::unscaledDeltaTime / InputRecording::kTickSeconds;
            EXPECT_NEAR(ticks, std::round(ticks), 1e-3) << c.what;
        }
        // Cutting to whole ticks may leave the game clock at most half a tick, about 2.1 ms, away
        // from real time after the whole run. An error that grew with each frame would break this
        // bound over 120 or 200 frames.
        EXPECT_NEAR(game, real, InputRecording::kTickSeconds * 0.5 + 1e-6) << c.what;
        InputRecording rec = tape().StopRecording();
        EXPECT_EQ(rec.frames, static_cast<std::int64_t>(c.frames.size())) << c.what;

        // Played back at any real pace, each frame runs for what it ran before.
        tape().StartPlayback(rec);
        std::vector<float> played;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // The 0.05 s passed in is twelve ticks and should have no influence: the recording
            // decides the length of each frame.
            engine->Frame(0.05f);
            played.push_back(Time::unscaledDeltaTime);
        }
        // The floats are compared exactly, because playback has to repeat the recorded lengths and
        // not merely come close.
        EXPECT_EQ(played, lengths) << c.what;
        // Playing the last recorded frame does not yet end the playback; the first frame asked for
        // beyond it does.
        EXPECT_FALSE(tape().playbackDone());
        engine->Frame(0.05f);
        EXPECT_TRUE(tape().playbackDone()) << c.what;
        tape().StopPlayback();
    }
    // The headless step is four ticks exactly: a recorded headless run keeps its 1/60 s frames.
    tape().StartRecording();
    engine->Frame(1.f / 60.f);
    EXPECT_EQ(Time::unscaledDeltaTime, 1.f / 60.f);
}

TEST_F(InputTapeTest, PlaybackReplaysThePressesAndHoldsTheLiveDevicesBackButTheWayOut) {
    tape().StartRecording();
    engine->Frame(1.f / 60.f);
    // Both presses fall between frames 0 and 1 and both releases between frames 2 and 3, so the
    // key is held in frames 1 and 2 of the four recorded.
    ui().ControlDown(*brake);
    input().InjectKey(KeyCode::LeftArrow, true);
    engine->Frame(1.f / 60.f);
    engine->Frame(1.f / 60.f);
    ui().ControlUp(*brake);
    input().InjectKey(KeyCode::LeftArrow, false);
    engine->Frame(1.f / 60.f);
    InputRecording rec = tape().StopRecording();
    // The live run must have triggered both listeners before the replay can be judged; trace is
    // then cleared so that later entries come from playback alone.
    ASSERT_EQ(trace, (std::vector<std::string>{"brake on", "brake off"}));
    trace.clear();

    tape().StartPlayback(rec);
    std::vector<bool> left;
    for (int f = 0; f < 4; ++f) {
        // The viewer presses things too: only the way out and the back key are heard.
        if (f == 1) {
            // These live presses arrive just before the frame in which the recorded brake press is
            // replayed. If they leaked through, RightArrow would read as held and trace would hold
            // a second on and off pair.
            input().InjectKey(KeyCode::RightArrow, true);
            input().InjectKey(KeyCode::Escape, true);
            ui().ControlDown(*brake);
            ui().ControlUp(*brake);
        }
        engine->Frame(1.f / 60.f);
        left.push_back(Input::GetKey(KeyCode::LeftArrow));
        EXPECT_FALSE(Input::GetKey(KeyCode::RightArrow));
    }
    EXPECT_EQ(left, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(trace, (std::vector<std::string>{"brake on", "brake off"}));
    // The Escape injected at frame 1 is reported once: the first call takes it, so the second
    // finds nothing.
    EXPECT_TRUE(tape().TakeLiveBack());
    EXPECT_FALSE(tape().TakeLiveBack());
    // Playback has not been stopped yet, so this click gets through only because of
    // liveDuringPlayback.
    ui().ControlDown(*leave);
    ui().ControlUp(*leave);
    EXPECT_EQ(trace.back(), "leave");

    tape().StopPlayback();
    // No frame runs between the injection and the check, so the key state must change at once.
    input().InjectKey(KeyCode::RightArrow, true);
    EXPECT_TRUE(Input::GetKey(KeyCode::RightArrow)) << "the live devices are heard again";
}

}  // namespace
