/*
 * Sits between the input services and the game as the engine's frame tap. While recording, the
 * input hooks pass events to a writer over rec_, and InputDone closes each frame with its length
 * in ticks. While playing, InputDone instead pulls one frame from the reader and has Player feed
 * its events into the engine's services. Recording and playback share rec_ and the single tap
 * slot, so starting either one first ends whatever is running.
 */
#include "platform/input/InputTape.h"

#include <cmath>
#include <string>

#include "platform/app/Lifecycle.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace eng {

// Pointer-down bindings win over click, and click over pointer-up; a control with no bindings
// gives an empty label. The view points into the button's own binding, so it must not outlive it.
std::string_view ControlLabel(const Button& b) {
    if (!b.onPointerDown.empty()) return b.onPointerDown.front().label;
    if (!b.onClick.empty()) return b.onClick.front().label;
    if (!b.onPointerUp.empty()) return b.onPointerUp.front().label;
    return {};
}

// Hands one frame's events to the engine's own input paths.
class InputTape::Player : public InputRecording::Reader::Visitor {
public:
    explicit Player(InputTape& tape) : tape_(tape) {}
    void KeyEvent(KeyCode k, bool down) override { tape_.engine_.Get<InputSystem>().InjectKey(k, down); }
    void AxisEvent(float v) override { tape_.engine_.Get<InputSystem>().SetAxis(InputSystem::kHorizontal, v); }
    void StickEvent(float v) override { tape_.engine_.Get<InputSystem>().SetControllerAxis(v); }
    void TiltEvent(Vec3 v) override { tape_.engine_.Get<InputSystem>().InjectAccelerometer(v); }
    void LifecycleEvent(eng::LifecycleEvent e) override { tape_.engine_.Get<eng::Lifecycle>().Deliver(e); }
    void ControlEvent(InputRecording::Op op, std::string_view label) override {
        Button* b = tape_.engine_.Get<EventSystem>().FindButton(label, true);
        if (!b) {
            // Only the first miss is logged, but each one is counted.
            if (tape_.missed_++ == 0)
                Log::Warning("Playback: no control \"" + std::string(label) + "\" at frame " +
                             std::to_string(tape_.played_) + "; the play goes on without it");
            return;
        }
        if (op == InputRecording::Op::Down) b->PointerDown();
        else if (op == InputRecording::Op::Up) b->PointerUp();
        else b->Click();
    }

private:
    InputTape& tape_;
};

InputTape::InputTape(Engine& engine) : engine_(engine) {}

InputTape::~InputTape() {
    // The tap is cleared only if it is still this object, so another tap set since stays in place.
    if (engine_.frameTap() == this) engine_.SetFrameTap(nullptr);
}

// Leaves rec_ alone, because StopRecording moves it out afterwards. The reader goes here, before a
// caller replaces the recording it was built from.
void InputTape::Stop() {
    if (recording_) writer_.Finish();
    recording_ = false;
    playing_ = false;
    done_ = false;
    reader_.reset();
    if (engine_.frameTap() == this) engine_.SetFrameTap(nullptr);
}

void InputTape::StartRecording() {
    // Stop alone would not put the live motion readings back, and the snapshot below would then
    // take the old playback's.
    if (playing_) StopPlayback();
    Stop();
    rec_ = InputRecording{};
    const InputSystem::Held held = engine_.Get<InputSystem>().held();
    rec_.keysDown = held.keys;
    rec_.axis = held.axis;
    rec_.controllerAxis = held.stick;
    rec_.accelerometer = held.raw;
    rec_.calibration = held.calibration;
    rec_.fixedStepCarry = engine_.fixedStepCarry();
    writer_.Begin(rec_);
    carry_ = 0.0;
    recording_ = true;
    engine_.SetFrameTap(this);
}

InputRecording InputTape::StopRecording() {
    if (!recording_) return {};
    Stop();
    InputRecording out = std::move(rec_);
    rec_ = InputRecording{};
    return out;
}

void InputTape::StartPlayback(InputRecording recording) {
    // Must come before held() is read, or the previous recording's readings would be saved as the
    // live ones.
    if (playing_) StopPlayback();
    Stop();
    rec_ = std::move(recording);
    InputSystem& input = engine_.Get<InputSystem>();
    const InputSystem::Held live = input.held();
    liveAccelerometer_ = live.raw;
    liveCalibration_ = live.calibration;
    input.SetHeld({rec_.keysDown, rec_.axis, rec_.controllerAxis, rec_.accelerometer, rec_.calibration});
    engine_.SetFixedStepCarry(rec_.fixedStepCarry);
    reader_ = std::make_unique<InputRecording::Reader>(rec_);
    played_ = 0;
    missed_ = 0;
    liveBack_ = false;
    playing_ = true;
    engine_.SetFrameTap(this);
}

void InputTape::StopPlayback() {
    if (!playing_) return;
    Stop();
    // Nothing the recording held stays held; the motion sensor reads as the viewer's again.
    InputSystem::Held back;
    back.raw = liveAccelerometer_;
    back.calibration = liveCalibration_;
    engine_.Get<InputSystem>().SetHeld(back);
    rec_ = InputRecording{};
    liveBack_ = false;
}

bool InputTape::TakeLiveBack() {
    const bool was = liveBack_;
    liveBack_ = false;
    return was;
}

// Returns the length the frame is to run for. Rounding is to the nearest tick, so the carry may go
// negative: with 0.3 tick carried, a frame of 2.4 ticks makes 2.7, runs as 3 and carries -0.3;
// another 2.4 then makes 2.1 and runs as 2.
float InputTape::InputDone(float realSeconds) {
    if (recording_) {
        carry_ += static_cast<double>(realSeconds);
        const double ticks = std::floor(carry_ / InputRecording::kTickSeconds + 0.5);
        // Time above kMaxTicks is not lost: it stays in carry_ for the following frames.
        const int t = static_cast<int>(std::min(std::max(ticks, 0.0), static_cast<double>(InputRecording::kMaxTicks)));
        carry_ -= t * InputRecording::kTickSeconds;
        writer_.Frame(t);
        return static_cast<float>(t * InputRecording::kTickSeconds);
    }
    if (playing_ && reader_ && !done_) {
        Player player(*this);
        // Makes holdsLive() false just while the recorded events go in, so they are not held back
        // as live input.
        applying_ = true;
        const int t = reader_->Next(&player);
        applying_ = false;
        if (t >= 0) {
            ++played_;
            return static_cast<float>(t * InputRecording::kTickSeconds);
        }
        // A negative tick count marks the end. playing_ stays set, so live input is still held,
        // and frames run at their real length from here on.
        done_ = true;
    }
    return realSeconds;
}

void InputTape::Key(KeyCode k, bool down) {
    if (recording_) writer_.Key(k, down);
}

float InputTape::Axis(float v) {
    if (!recording_) return v;
    // The stepped value is both written and returned, so the game sees while recording just what
    // the recording holds.
    v = InputRecordingWriter::StepAxis(v);
    writer_.Axis(InputRecording::Op::Axis, v);
    return v;
}

float InputTape::Stick(float v) {
    if (!recording_) return v;
    v = InputRecordingWriter::StepAxis(v);
    writer_.Axis(InputRecording::Op::Stick, v);
    return v;
}

Vec3 InputTape::Tilt(Vec3 raw) {
    if (!recording_) return raw;
    for (int i = 0; i < 3; ++i) raw[i] = InputRecordingWriter::StepTilt(raw[i]);
    writer_.Tilt(raw);
    return raw;
}

void InputTape::Control(InputRecording::Op op, const Button& b) {
    if (recording_ && !b.liveDuringPlayback) writer_.Control(op, ControlLabel(b));
}

void InputTape::Lifecycle(LifecycleEvent e) {
    if (recording_) writer_.Lifecycle(e);
}

}  // namespace eng
