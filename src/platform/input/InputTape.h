#pragma once
// Records a stretch of play's input, or plays one back in place of the live devices.
//
// Recording hears what reaches the game: keys, the "Horizontal" axis and the stick, motion
// readings, the presses of controls (by the label of their first binding, wherever the press
// came from: finger, key binding, pad or script) and lifecycle events. Every frame is cut to
// whole ticks while it records (InputRecording::kTickSeconds), the rest carried on.
//
// Playback gives each frame its recorded length and input, and holds the live devices back:
// their keys, axes, readings, lifecycle events and presses do not reach the game, except the
// controls marked `liveDuringPlayback` (the way out of a watch) and the back key, which is only
// noted for whoever watches (TakeLiveBack). With the same start (random state, scene, the
// game's own state) the game then runs exactly as it ran.
//
// What happens outside a frame's input phase (a release when an advert covers the controls)
// is kept with the next frame. Frames suspended behind an advert are not recorded; a playback
// shows no adverts, so the two line up.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/input/InputRecording.h"

namespace eng {

class Button;

class InputTape : public Service, public FrameTap {
public:
    explicit InputTape(Engine& engine);
    ~InputTape() override;

    // Records from the next frame on (a recording or playback in progress is dropped).
    void StartRecording();
    // The recording so far; recording stops.
    InputRecording StopRecording();
    bool recording() const { return recording_; }

    // Plays from the next frame on. The input the recording started with is put in place.
    void StartPlayback(InputRecording recording);
    // Hands input back to the live devices, with nothing held.
    void StopPlayback();
    bool playing() const { return playing_; }
    // Every recorded frame has run (the playback still holds live input until stopped).
    bool playbackDone() const { return playing_ && done_; }
    std::int64_t framesPlayed() const { return played_; }
    // Presses whose control was not there when their frame came: the play went another way.
    int missedControls() const { return missed_; }
    // Whether the back key went down on a live device since the last call.
    bool TakeLiveBack();

    float InputDone(float realSeconds) override;

    // ---- for the input services
    // True while live input must not reach the game.
    bool holdsLive() const { return playing_ && !applying_; }
    void NoteLiveBack() { liveBack_ = true; }
    void Key(KeyCode k, bool down);
    // These answer the value the game is to see (stepped while recording).
    float Axis(float v);
    float Stick(float v);
    Vec3 Tilt(Vec3 raw);
    void Control(InputRecording::Op op, const Button& b);
    void Lifecycle(LifecycleEvent e);

private:
    class Player;
    void Stop();

    Engine& engine_;
    bool recording_ = false;
    bool playing_ = false;
    bool applying_ = false;
    bool done_ = false;
    bool liveBack_ = false;
    double carry_ = 0.0;
    InputRecording rec_;
    InputRecordingWriter writer_;
    std::unique_ptr<InputRecording::Reader> reader_;
    std::int64_t played_ = 0;
    int missed_ = 0;
    // What the live devices held when a playback began, given back when it ends.
    Vec3 liveAccelerometer_{0.f};
    Vec3 liveCalibration_{0.f};
};

// The label a control is recorded under: its first binding's.
std::string_view ControlLabel(const Button& b);

}  // namespace eng
