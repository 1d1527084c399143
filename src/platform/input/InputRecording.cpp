/*
 * Turns a recording into bytes and back, builds its event stream as frames go by, and walks that
 * stream again for playback. The writer holds a frame's events until the frame ends, then puts
 * them before the run of frames they start; quiet frames lengthen the run or wait as packed
 * half-byte lengths. The reader keeps the same running state, the current length and the last
 * tilt, so both sides must start from the same accelerometer value. Begin comes before the first
 * frame and Finish after the last, or the final run is not written.
 */
#include "platform/input/InputRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/ByteCodec.h"

namespace eng {
namespace {

using Op = InputRecording::Op;
using bytes::PutDouble;
using bytes::PutFloat;
using bytes::PutVarint;

void PutI16(std::vector<std::uint8_t>& out, int v) {
    bytes::PutLittle(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2);
}

// Folds the sign into bit 0 so that small changes either way stay small numbers, which varints
// keep short: 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint64_t ZigZag(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
// Undoes ZigZag, with bit 0 choosing the sign: 3 gives 1 ^ -1, which is -2.
std::int64_t UnZigZag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Nearest whole step. A step is 1/1024 g, which a float holds exactly, so a value already stepped
// comes back as the same integer.
int TiltSteps(float v) { return static_cast<int>(std::lround(v * InputRecording::kTiltSteps)); }

using Bytes = bytes::Reader;

// NaN and infinity fail as well as values past the bound; the bound itself passes.
bool Within(float v, float bound) { return std::isfinite(v) && std::fabs(v) <= bound; }
bool Within(Vec3 v, float bound) { return Within(v.x, bound) && Within(v.y, bound) && Within(v.z, bound); }

}  // namespace

// ---------------------------------------------------------------- binary form

void InputRecording::Append(std::vector<std::uint8_t>& out) const {
    // The field order is the format: Read takes the fields in this order with no tags between
    // them, so a change here needs the same change there. The bytes go after whatever out already
    // holds.
    PutVarint(out, keysDown);
    PutFloat(out, axis);
    PutFloat(out, controllerAxis);
    for (int i = 0; i < 3; ++i) PutFloat(out, accelerometer[i]);
    for (int i = 0; i < 3; ++i) PutFloat(out, calibration[i]);
    PutDouble(out, fixedStepCarry);
    PutVarint(out, labels.size());
    for (const std::string& l : labels) {
        PutVarint(out, l.size());
        out.insert(out.end(), l.begin(), l.end());
    }
    PutVarint(out, static_cast<std::uint64_t>(frames));
    PutVarint(out, events.size());
    out.insert(out.end(), events.begin(), events.end());
}

bool InputRecording::Read(const std::uint8_t* data, std::size_t size, std::size_t& pos, InputRecording& out,
                          std::string& why) {
    Bytes in{data, size, pos};
    // After a false answer out may be part filled, so callers go by the result and not by what out
    // holds.
    out = InputRecording{};
    auto fail = [&](const char* what) {
        why = what;
        return false;
    };
    std::uint64_t keys = 0;
    if (!in.Varint(keys)) return fail("the input is cut short");
    // Bits 1 to 14 are Escape to F12, so anything from 1 << 15 up is refused, and so is bit 0,
    // which would be KeyCode::None held.
    if (keys >= (1u << (static_cast<int>(KeyCode::F12) + 1)) || (keys & 1)) return fail("a held key is not a key");
    out.keysDown = static_cast<std::uint32_t>(keys);
    if (!in.Float(out.axis) || !in.Float(out.controllerAxis)) return fail("the input is cut short");
    if (!Within(out.axis, 1.f) || !Within(out.controllerAxis, 1.f)) return fail("an axis is out of range");
    for (int i = 0; i < 3; ++i)
        if (!in.Float(out.accelerometer[i])) return fail("the input is cut short");
    for (int i = 0; i < 3; ++i)
        if (!in.Float(out.calibration[i])) return fail("the input is cut short");
    // Calibration may reach one g further than the raw reading: a calibrated level pose reads (0,
    // 0, -1), so a raw z of 16 needs a calibration of 17.
    if (!Within(out.accelerometer, kMaxTilt) || !Within(out.calibration, kMaxTilt + 1.f))
        return fail("a motion reading is out of range");
    if (!in.Double(out.fixedStepCarry)) return fail("the input is cut short");
    if (!std::isfinite(out.fixedStepCarry) || out.fixedStepCarry < 0.0 || out.fixedStepCarry > 1.0)
        return fail("the step carry is out of range");

    std::uint64_t count = 0;
    if (!in.Varint(count)) return fail("the input is cut short");
    // Tested before reserve, so a damaged count cannot ask for a huge block of memory.
    if (count > kMaxLabels) return fail("too many controls");
    out.labels.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t len = 0;
        if (!in.Varint(len)) return fail("the input is cut short");
        if (len == 0 || len > kMaxLabelBytes) return fail("a control's label has a bad length");
        if (size - pos < len) return fail("the input is cut short");
        std::string label(reinterpret_cast<const char*>(data + pos), len);
        pos += len;
        // Printable ASCII only. Where char is signed, bytes from 0x80 up are negative and fail the
        // first test; where it is not, they fail the second.
        if (!std::all_of(label.begin(), label.end(), [](char c) { return c >= 0x20 && c <= 0x7E; }))
            return fail("a control's label is not plain text");
        out.labels.push_back(std::move(label));
    }
    std::uint64_t frames = 0;
    if (!in.Varint(frames)) return fail("the input is cut short");
    if (frames > static_cast<std::uint64_t>(kMaxFrames)) return fail("too many frames");
    out.frames = static_cast<std::int64_t>(frames);
    std::uint64_t bytes = 0;
    if (!in.Varint(bytes)) return fail("the input is cut short");
    if (bytes > kMaxEventBytes) return fail("too many events");
    if (size - pos < bytes) return fail("the input is cut short");
    out.events.assign(data + pos, data + pos + bytes);
    pos += bytes;

    // A walk with no visitor makes the same checks as playback, so damage shows up before anything
    // is played. A frame may last 0 ticks, hence >= 0; -1 is the end or damage, and error() tells
    // them apart.
    Reader walk(out);
    while (walk.Next(nullptr) >= 0) {
    }
    if (!walk.error().empty()) {
        why = walk.error();
        return false;
    }
    // Next refuses a stream with too many frames; this catches one with too few.
    if (walk.framesRead() != out.frames) return fail("the events do not hold the frames they say");
    return true;
}

// ---------------------------------------------------------------- reading the events

int InputRecording::Reader::Fail(std::string why) {
    // Makes the failure final: while error_ is set, Next answers -1 before it looks at anything
    // else.
    error_ = std::move(why);
    pos_ = rec_.events.size();
    runLeft_ = 0;
    return -1;
}

bool InputRecording::Reader::Varint(std::uint64_t& v) {
    Bytes in{rec_.events.data(), rec_.events.size(), pos_};
    return in.Varint(v);
}

// Answers from three sources in turn: lengths left in a Lengths entry, frames left in a run, and
// only then the event bytes, read up to the next frame entry. The visitor is called only during
// that last step, before the frame's ticks are returned.
int InputRecording::Reader::Next(Visitor* visitor) {
    if (!error_.empty()) return -1;
    // Low half first, then the high half and on to the next byte: 0x43 gives 3, then 4. ticks_ is
    // left alone, so a later Frames entry still uses the last Ticks length.
    if (packedLeft_ > 0) {
        const std::uint8_t b = rec_.events[packedAt_];
        const int t = packedHigh_ ? b >> 4 : b & 0x0F;
        if (packedHigh_) ++packedAt_;
        packedHigh_ = !packedHigh_;
        --packedLeft_;
        ++framesRead_;
        return t;
    }
    if (runLeft_ > 0) {
        --runLeft_;
        ++framesRead_;
        return ticks_;
    }
    const std::vector<std::uint8_t>& ev = rec_.events;
    bool eventsWaiting = false;
    while (pos_ < ev.size()) {
        const std::uint8_t code = ev[pos_++];
        if (code >= kOps) return Fail("an unknown event");
        const auto op = static_cast<Op>(code);
        std::uint64_t v = 0;
        switch (op) {
            case Op::Frames:
                if (!Varint(v)) return Fail("the events are cut short");
                // Zero is refused because this call itself counts a frame. The subtraction stays
                // at zero or above, since each entry is held to the frames still owed.
                if (v == 0 || v > static_cast<std::uint64_t>(rec_.frames - framesRead_))
                    return Fail("the events hold more frames than they say");
                // This call answers the first frame of the run: for v = 60, 59 are left.
                runLeft_ = static_cast<std::int64_t>(v) - 1;
                ++framesRead_;
                return ticks_;
            case Op::Lengths: {
                if (!Varint(v)) return Fail("the events are cut short");
                if (v == 0 || v > static_cast<std::uint64_t>(rec_.frames - framesRead_))
                    return Fail("the events hold more frames than they say");
                // Two lengths to a byte, rounded up: 5 lengths take 3 bytes.
                const std::size_t bytes = static_cast<std::size_t>((v + 1) / 2);
                if (ev.size() - pos_ < bytes) return Fail("the events are cut short");
                // An odd count leaves the last half byte empty: one recording, one form.
                if ((v & 1) && (ev[pos_ + bytes - 1] >> 4) != 0) return Fail("a frame length has stray bits");
                packedAt_ = pos_;
                packedHigh_ = false;
                packedLeft_ = static_cast<std::int64_t>(v);
                pos_ += bytes;
                // packedLeft_ is above zero now, so the inner call returns the first length at
                // once and goes no deeper.
                return Next(visitor);
            }
            case Op::Ticks:
                if (!Varint(v)) return Fail("the events are cut short");
                if (v > static_cast<std::uint64_t>(kMaxTicks)) return Fail("a frame is too long");
                ticks_ = static_cast<int>(v);
                // Skips eventsWaiting: a change of length is not something that happens in a
                // frame, so one at the very end is not taken as damage.
                continue;
            case Op::Key: {
                if (pos_ >= ev.size()) return Fail("the events are cut short");
                const std::uint8_t b = ev[pos_++];
                // 0x81 is Escape going down, 0x01 Escape going up.
                const int k = b & 0x7F;
                if (k < 1 || k > static_cast<int>(KeyCode::F12)) return Fail("a key is not a key");
                if (visitor) visitor->KeyEvent(static_cast<KeyCode>(k), (b & 0x80) != 0);
                break;
            }
            case Op::Axis:
            case Op::Stick: {
                std::uint64_t bits = 0;
                if (!Bytes{ev.data(), ev.size(), pos_}.Little(bits, 2)) return Fail("the events are cut short");
                const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
                // -32768 would come out just below -1, and StepAxis does not produce it.
                if (raw < -32767) return Fail("an axis is out of range");
                const float value = static_cast<float>(raw) / kAxisSteps;
                if (visitor) (op == Op::Axis) ? visitor->AxisEvent(value) : visitor->StickEvent(value);
                break;
            }
            case Op::Tilt: {
                // The results wait here until all three have passed, so tilt_ and the visitor get
                // a whole reading or none.
                int steps[3];
                for (int i = 0; i < 3; ++i) {
                    if (!Varint(v)) return Fail("the events are cut short");
                    // A change wider than the whole range is damage (and would overflow the sum).
                    if (v > static_cast<std::uint64_t>(4 * kMaxTilt * kTiltSteps)) return Fail("a motion reading is out of range");
                    // Steps run from -16384 to 16384, so the widest change, 32768, zigzags to
                    // 65536, the limit just tested. Adding whole steps keeps rounding from
                    // building up over many readings.
                    const std::int64_t next = static_cast<std::int64_t>(TiltSteps(tilt_[i])) + UnZigZag(v);
                    if (next < -static_cast<std::int64_t>(kMaxTilt * kTiltSteps) ||
                        next > static_cast<std::int64_t>(kMaxTilt * kTiltSteps))
                        return Fail("a motion reading is out of range");
                    steps[i] = static_cast<int>(next);
                }
                for (int i = 0; i < 3; ++i) tilt_[i] = static_cast<float>(steps[i]) / kTiltSteps;
                if (visitor) visitor->TiltEvent(tilt_);
                break;
            }
            case Op::Down:
            case Op::Up:
            case Op::Click:
                if (!Varint(v)) return Fail("the events are cut short");
                if (v >= rec_.labels.size()) return Fail("an event names a control that is not listed");
                if (visitor) visitor->ControlEvent(op, rec_.labels[static_cast<std::size_t>(v)]);
                break;
            case Op::Lifecycle: {
                if (pos_ >= ev.size()) return Fail("the events are cut short");
                const std::uint8_t b = ev[pos_++];
                if (b > static_cast<std::uint8_t>(eng::LifecycleEvent::Shown)) return Fail("an unknown lifecycle event");
                if (visitor) visitor->LifecycleEvent(static_cast<eng::LifecycleEvent>(b));
                break;
            }
        }
        eventsWaiting = true;
    }
    // An event belongs to the frame entry after it; with none left, no frame would hold it.
    if (eventsWaiting) return Fail("events after the last frame");
    return -1;
}

// ---------------------------------------------------------------- writing the events

float InputRecordingWriter::StepAxis(float v) {
    // NaN is unequal to itself, and clamp would pass it on to lround. As for rounding, 0.5 becomes
    // 16384 / 32767, about 0.500015.
    if (!(v == v)) v = 0.f;
    return static_cast<float>(std::lround(std::clamp(v, -1.f, 1.f) * InputRecording::kAxisSteps)) /
           InputRecording::kAxisSteps;
}

float InputRecordingWriter::StepTilt(float v) {
    if (!(v == v)) v = 0.f;
    const float bound = InputRecording::kMaxTilt;
    return static_cast<float>(TiltSteps(std::clamp(v, -bound, bound))) / InputRecording::kTiltSteps;
}

void InputRecordingWriter::Begin(InputRecording& into) {
    // The pointer is kept until Finish, so into must live that long. Only events and frames are
    // cleared; the starting state is the caller's, and accelerometer must be set before this call
    // because the first Tilt is stored as a change from it.
    rec_ = &into;
    pending_.clear();
    pending_.reserve(256);
    rec_->events.clear();
    rec_->events.reserve(16 * 1024);
    rec_->frames = 0;
    // No clamped frame length equals -1, so the first SetTicks writes its entry.
    ticks_ = -1;
    run_ = 0;
    packed_.clear();
    packed_.reserve(256);
    tilt_ = into.accelerometer;
}

void InputRecordingWriter::SetTicks(int ticks) {
    // Goes straight into events, ahead of pending_. A waiting run must be flushed first, or its
    // frames would be read back with the new length.
    if (ticks == ticks_) return;
    rec_->events.push_back(static_cast<std::uint8_t>(InputRecording::Op::Ticks));
    PutVarint(rec_->events, static_cast<std::uint64_t>(ticks));
    ticks_ = ticks;
}

void InputRecordingWriter::Key(KeyCode k, bool down) {
    const int code = static_cast<int>(k);
    // The reader refuses a whole recording over one bad key code, so such a key is dropped here.
    if (code < 1 || code > static_cast<int>(KeyCode::F12)) return;
    Op(InputRecording::Op::Key);
    pending_.push_back(static_cast<std::uint8_t>(code | (down ? 0x80 : 0)));
}

void InputRecordingWriter::Axis(InputRecording::Op op, float stepped) {
    Op(op);
    // stepped is to come from StepAxis; multiplying and rounding then give back its whole step.
    PutI16(pending_, static_cast<int>(std::lround(stepped * InputRecording::kAxisSteps)));
}

void InputRecordingWriter::Tilt(Vec3 stepped) {
    Op(InputRecording::Op::Tilt);
    // Stores the difference in whole steps: from 0 to 0.5 g is 512, written as 1024. A reading
    // beyond kMaxTilt would make the reader refuse the recording, so pass it through StepTilt
    // first.
    for (int i = 0; i < 3; ++i) PutVarint(pending_, ZigZag(TiltSteps(stepped[i]) - TiltSteps(tilt_[i])));
    // What the reader will hold: the previous reading in steps plus the change.
    for (int i = 0; i < 3; ++i) tilt_[i] = static_cast<float>(TiltSteps(stepped[i])) / InputRecording::kTiltSteps;
}

void InputRecordingWriter::Control(InputRecording::Op op, std::string_view label) {
    if (!rec_ || label.empty()) return;
    std::vector<std::string>& labels = rec_->labels;
    auto it = std::find(labels.begin(), labels.end(), label);
    if (it == labels.end()) {
        // A control past the limit, or one with a label no reader takes, is not kept: its
        // playback would be refused whole.
        if (labels.size() >= InputRecording::kMaxLabels || label.size() > InputRecording::kMaxLabelBytes) return;
        if (!std::all_of(label.begin(), label.end(), [](char c) { return c >= 0x20 && c <= 0x7E; })) return;
        // New labels go at the end and none is removed here, so indexes already written stay
        // right.
        labels.emplace_back(label);
        it = labels.end() - 1;
    }
    Op(op);
    PutVarint(pending_, static_cast<std::uint64_t>(it - labels.begin()));
}

void InputRecordingWriter::Lifecycle(LifecycleEvent e) {
    Op(InputRecording::Op::Lifecycle);
    pending_.push_back(static_cast<std::uint8_t>(e));
}

void InputRecordingWriter::FlushPacked() {
    if (packed_.empty()) return;
    rec_->events.push_back(static_cast<std::uint8_t>(InputRecording::Op::Lengths));
    PutVarint(rec_->events, packed_.size());
    for (std::size_t i = 0; i < packed_.size(); i += 2) {
        // An odd last length gets a zero high half, which the reader insists on: 3, 4, 5 become
        // 0x43, 0x05.
        const std::uint8_t high = i + 1 < packed_.size() ? packed_[i + 1] : 0;
        rec_->events.push_back(static_cast<std::uint8_t>(packed_[i] | high << 4));
    }
    packed_.clear();
}

void InputRecordingWriter::FlushRun() {
    if (run_ == 0) return;
    rec_->events.push_back(static_cast<std::uint8_t>(InputRecording::Op::Frames));
    PutVarint(rec_->events, static_cast<std::uint64_t>(run_));
    run_ = 0;
}

void InputRecordingWriter::Frame(int ticks) {
    // The 16 spare bytes are for the op codes and counts that the flushes add. Once one frame is
    // refused for size the later ones are too, as nothing shrinks until Finish.
    if (!rec_ || rec_->frames >= InputRecording::kMaxFrames ||
        rec_->events.size() + pending_.size() + packed_.size() + 16 > InputRecording::kMaxEventBytes)
        return;  // a recording that long is cut where it is: what it holds still plays
    ticks = std::clamp(ticks, 0, InputRecording::kMaxTicks);
    ++rec_->frames;
    if (pending_.empty()) {
        // A run above zero means packed_ is empty, since packing flushes the run first and a run
        // starts only after packed_ is flushed. This frame therefore follows directly on the run.
        if (run_ > 0 && ticks == ticks_) {
            ++run_;
            return;
        }
        // A frame that differs from the last, with nothing in it: half a byte, where a change of
        // length written out would take four. A stretch of like frames becomes a run again.
        if (ticks <= InputRecording::kMaxPackedTicks) {
            FlushRun();
            packed_.push_back(static_cast<std::uint8_t>(ticks));
            constexpr std::size_t kRunFrom = 8;
            const std::size_t n = packed_.size();
            if (n >= kRunFrom && std::all_of(packed_.end() - kRunFrom, packed_.end(),
                                             [&](std::uint8_t t) { return t == ticks; })) {
                // The last eight lengths become the run, and what came before them is written
                // first to keep the frames in order: 4, 5 and then eight 4s give a Lengths entry
                // of 4, 5 and a run of 8.
                packed_.resize(n - kRunFrom);
                FlushPacked();
                SetTicks(ticks);
                run_ = static_cast<std::int64_t>(kRunFrom);
            }
            return;
        }
    }
    // Earlier frames go out first, then this frame's length and its events; its Frames entry
    // follows when the run ends. A going down in a 4-tick frame, then 59 quiet ones, gives Ticks
    // 4, Key 0x86, Frames 60. Quiet frames longer than 15 ticks also come this way when they do
    // not extend the run.
    FlushPacked();
    FlushRun();
    SetTicks(ticks);
    rec_->events.insert(rec_->events.end(), pending_.begin(), pending_.end());
    pending_.clear();
    run_ = 1;
}

void InputRecordingWriter::Finish() {
    if (!rec_) return;
    FlushPacked();
    FlushRun();
    // The reader would refuse events with no frame after them. With rec_ cleared, Control, Frame
    // and a second Finish do nothing.
    pending_.clear();
    rec_ = nullptr;
}

}  // namespace eng
