#pragma once
// A stretch of play's input, frame by frame, small enough to keep beside a save and to send in
// a link: each frame's length in whole ticks, and what the keys, axes, motion sensor, controls
// and application lifecycle did in it, in the order they did it.
//
// Frames are kept as runs: a run of frames of one length with nothing happening in them is one
// entry, so a steady 60 frames a second with nobody touching anything costs a few bytes a
// minute. What happens in a frame is written just before the run it starts.
//
// The binary form (Append / Read) is little-endian, varints for counts; Read checks every
// field and walks every event before it answers, so a damaged or hostile recording is turned
// away whole, never half played.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"

namespace eng {

struct InputRecording {
    // Frames last whole ticks while a recording runs, so that lengths repeat and pack small;
    // the remainder carries into the next frame, so game time keeps up with the clock.
    static constexpr double kTickSeconds = 1.0 / 240.0;
    static constexpr int kMaxTicks = 255;
    // Axes and the motion sensor are kept in steps this fine (the game sees the stepped value
    // while it records, so playing back gives it the very same numbers).
    static constexpr float kAxisSteps = 32767.f;
    static constexpr float kTiltSteps = 1024.f;
    static constexpr float kMaxTilt = 16.f;  // g, far beyond any phone's sensor
    // Limits of what Read accepts.
    static constexpr std::size_t kMaxLabels = 64;
    static constexpr std::size_t kMaxLabelBytes = 96;
    static constexpr std::size_t kMaxEventBytes = 1u << 20;
    static constexpr std::int64_t kMaxFrames = std::int64_t{1} << 22;  // 19 hours at 60 a second

    // Where the input stood when the recording began.
    std::uint32_t keysDown = 0;  // bit k: KeyCode k held
    float axis = 0.f;            // the injected "Horizontal"
    float controllerAxis = 0.f;
    Vec3 accelerometer{0.f, 0.f, -1.f};  // raw, in g
    Vec3 calibration{0.f};
    double fixedStepCarry = 0.0;  // game time held towards the next fixed step

    // Controls by the label of their first binding; events name them by index.
    std::vector<std::string> labels;
    std::vector<std::uint8_t> events;
    std::int64_t frames = 0;

    bool operator==(const InputRecording&) const = default;

    void Append(std::vector<std::uint8_t>& out) const;
    // Reads one from data[pos...], advancing pos. False, with the reason, when anything is out
    // of its range or the events do not walk to exactly `frames` frames.
    static bool Read(const std::uint8_t* data, std::size_t size, std::size_t& pos, InputRecording& out,
                     std::string& why);

    // What one frame holds, as the playback applies it.
    enum class Op : std::uint8_t {
        Frames = 0,   // varint n: n frames of the current length, the first with the events before it
        Ticks = 1,    // varint: the length of the frames that follow
        Key = 2,      // byte: key code, bit 7 down
        Axis = 3,     // int16: "Horizontal" in kAxisSteps
        Stick = 4,    // int16: the game controller's stick
        Tilt = 5,     // 3 zigzag varints: the change of the raw reading, in kTiltSteps
        Down = 6,     // varint: control index, pointer down
        Up = 7,       // varint: control index, pointer up
        Click = 8,    // varint: control index, click
        Lifecycle = 9,  // byte: LifecycleEvent
        Lengths = 10,   // varint n, then n lengths of up to kMaxPackedTicks, two to a byte (low half
                        // first): frames that differ in length, with nothing in them
    };
    static constexpr int kOps = static_cast<int>(Op::Lengths) + 1;
    static constexpr int kMaxPackedTicks = 15;

    // Walks the events frame by frame. Each Next() reads the events of one frame (handing them
    // to the visitor) and answers its ticks, or -1 at the end or on damage (error() says which).
    class Reader {
    public:
        struct Visitor {
            virtual ~Visitor() = default;
            virtual void KeyEvent(KeyCode, bool /*down*/) {}
            virtual void AxisEvent(float) {}
            virtual void StickEvent(float) {}
            virtual void TiltEvent(Vec3) {}
            virtual void ControlEvent(Op, std::string_view /*label*/) {}
            virtual void LifecycleEvent(eng::LifecycleEvent) {}
        };
        Reader(const InputRecording& recording) : rec_(recording), tilt_(recording.accelerometer) {}
        int Next(Visitor* visitor);
        const std::string& error() const { return error_; }
        std::int64_t framesRead() const { return framesRead_; }

    private:
        bool Varint(std::uint64_t& v);
        int Fail(std::string why);
        const InputRecording& rec_;
        std::size_t pos_ = 0;
        int ticks_ = 0;
        std::int64_t runLeft_ = 0;
        std::int64_t packedLeft_ = 0;  // frames left in a Lengths entry
        std::size_t packedAt_ = 0;     // its byte, and which half is next
        bool packedHigh_ = false;
        std::int64_t framesRead_ = 0;
        Vec3 tilt_;
        std::string error_;
    };
};

// Builds the events of a recording as the frames go by.
class InputRecordingWriter {
public:
    void Begin(InputRecording& into);
    void Key(KeyCode k, bool down);
    void Axis(InputRecording::Op op, float stepped);
    void Tilt(Vec3 stepped);
    void Control(InputRecording::Op op, std::string_view label);
    void Lifecycle(LifecycleEvent e);
    // Ends a frame of `ticks` with everything written since the last one.
    void Frame(int ticks);
    // Writes the last run out; what came after the last frame is dropped.
    void Finish();

    static float StepAxis(float v);
    static float StepTilt(float v);

private:
    void Op(InputRecording::Op op) { pending_.push_back(static_cast<std::uint8_t>(op)); }
    void SetTicks(int ticks);  // a Ticks entry when the frames change length
    void FlushRun();
    void FlushPacked();
    InputRecording* rec_ = nullptr;
    std::vector<std::uint8_t> pending_;
    std::vector<std::uint8_t> packed_;  // lengths of frames with nothing in them, not yet written
    int ticks_ = -1;
    std::int64_t run_ = 0;
    Vec3 tilt_{0.f};
};

}  // namespace eng
