// A run's recording as text: it reads back as it was written, and anything else a link could
// carry (cut, padded, out of range, from another version, not link text at all) is turned away
// with a reason, never half read.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "run/RunRecording.h"

namespace {

using eng::InputRecording;
using Op = InputRecording::Op;

// A recording with every kind of event, written the way the tape writes one.
RunRecording Sample() {
    RunRecording r;
    // The four state words and the counter are told apart by their values, so a swapped or skipped
    // one shows up when the text is read back. They take 5 × 8 bytes in the encoding, which kStart
    // below relies on.
    r.random = {{1, 2, 3, 4}, 77};
    r.start.sceneIndex = 4;
    r.start.trackLevel = 3;
    r.start.playerLevel = 5;
    r.start.missionGems = 40;
    r.start.missionOvertakes = 5;
    r.start.missionArmour = 0.25f;
    // Category and car belong together: car 11 is valid under category 4 but not under category 1,
    // and the malformed-text test breaks just this pair.
    r.start.catID = 4;
    r.start.carID = 11;
    r.start.isTiltControl = true;
    r.start.powerUps = {2, 1};
    r.start.loadingID = 2;
    r.score = 1234;
    // Held keys are a bit mask, one bit at the position of the key code's value.
    r.input.keysDown = 1u << static_cast<int>(eng::KeyCode::Space);
    r.input.axis = 0.5f;
    r.input.accelerometer = {0.1f, 0.f, -0.99f};
    r.input.calibration = {0.05f, 0.f, 0.f};
    r.input.fixedStepCarry = 0.004;
    eng::InputRecordingWriter w;
    // The writer puts its events into r.input, so the starting state above is filled in first and
    // r is complete only after Finish.
    w.Begin(r.input);
    w.Frame(4);
    w.Frame(4);
    // Events are written ahead of the frame they belong to: this key and the button press below
    // play just before the third frame.
    w.Key(eng::KeyCode::LeftArrow, true);
    w.Control(Op::Down, "GameController.Btn_Turn_Down(-1)");
    w.Frame(4);
    // Analogue values are rounded to the recording's own step before they are written. The
    // expected events below round the same way, so the comparison can be exact.
    w.Axis(Op::Axis, eng::InputRecordingWriter::StepAxis(-0.3f));
    w.Axis(Op::Stick, eng::InputRecordingWriter::StepAxis(1.f));
    w.Tilt({eng::InputRecordingWriter::StepTilt(0.2f), 0.f, eng::InputRecordingWriter::StepTilt(-0.98f)});
    w.Frame(5);
    w.Control(Op::Up, "GameController.Btn_Turn_Down(-1)");
    w.Control(Op::Click, "GameController.Btn_Turtle");
    w.Lifecycle(eng::LifecycleEvent::FocusLost);
    // A frame of zero ticks is still a frame: it counts towards the 326 and carries the three
    // events before it.
    w.Frame(0);
    for (int i = 0; i < 300; ++i) w.Frame(4);
    // A window's frames jitter by a tick: half a byte each.
    for (int i = 0; i < 21; ++i) w.Frame(4 + i % 2);
    w.Key(eng::KeyCode::LeftArrow, false);  // after the last frame: dropped
    w.Finish();
    return r;
}

// What a playback of the recording hands on, frame by frame.
struct Heard : InputRecording::Reader::Visitor {
    // Every kind of event goes into one list as text, so a single comparison checks the order
    // across kinds as well as the values.
    std::vector<std::string> events;
    void KeyEvent(eng::KeyCode k, bool down) override {
        events.push_back(std::string("key ") + eng::KeyCodeName(k) + (down ? " down" : " up"));
    }
    void AxisEvent(float v) override { events.push_back("axis " + std::to_string(v)); }
    void StickEvent(float v) override { events.push_back("stick " + std::to_string(v)); }
    // Only x and z are kept, so a wrong y would go unnoticed in the played events.
    void TiltEvent(eng::Vec3 v) override { events.push_back("tilt " + std::to_string(v.x) + " " + std::to_string(v.z)); }
    void ControlEvent(Op op, std::string_view label) override {
        events.push_back(std::string(op == Op::Down ? "down " : op == Op::Up ? "up " : "click ") + std::string(label));
    }
    void LifecycleEvent(eng::LifecycleEvent e) override { events.push_back("life " + std::to_string(static_cast<int>(e))); }
};

TEST(RunRecordingTest, TextReadsBackAsWrittenAndPlaysTheSameFramesAndEvents) {
    const RunRecording r = Sample();
    const std::string text = r.Text();
    // The text has to fit in a link unescaped, so only letters, digits, '-' and '_' may appear,
    // with no '=' padding. The cast is needed because isalnum is undefined for negative char
    // values.
    for (char c : text) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << text;
    std::string why;
    auto back = RunRecording::FromText(text, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, r);
    // 326 frames with their events take a few bytes: runs of like frames are one entry, frames
    // of changing length half a byte each.
    EXPECT_EQ(back->input.frames, 326);
    // One byte a frame would already need 326. The limit counts the event bytes alone, as control
    // names are kept apart in input.labels.
    EXPECT_LT(r.input.events.size(), 64u);

    InputRecording::Reader reader(back->input);
    Heard heard;
    std::vector<int> ticks;
    // Next hands the frame's events to the visitor and returns its ticks, negative once nothing is
    // left. The test must be >= 0, since stopping at 0 would end playback at the fifth frame.
    for (int t; (t = reader.Next(&heard)) >= 0;) ticks.push_back(t);
    // A negative result alone doesn't tell the end from damage; the empty error does.
    EXPECT_TRUE(reader.error().empty()) << reader.error();
    ASSERT_EQ(ticks.size(), 326u);
    // The jittering frames start at index 305: five single frames, then the run of 300.
    for (int i = 0; i < 21; ++i) EXPECT_EQ(ticks[305 + i], 4 + i % 2) << i;
    EXPECT_EQ((std::vector<int>{ticks[0], ticks[1], ticks[2], ticks[3], ticks[4], ticks[5]}),
              (std::vector<int>{4, 4, 4, 5, 0, 4}));
    // No "key LeftArrow up" is expected, because that release came after the last frame and was
    // dropped.
    const std::vector<std::string> expected = {"key LeftArrow down",
                                               "down GameController.Btn_Turn_Down(-1)",
                                               "axis " + std::to_string(eng::InputRecordingWriter::StepAxis(-0.3f)),
                                               "stick 1.000000",
                                               "tilt " + std::to_string(eng::InputRecordingWriter::StepTilt(0.2f)) + " " +
                                                   std::to_string(eng::InputRecordingWriter::StepTilt(-0.98f)),
                                               "up GameController.Btn_Turn_Down(-1)",
                                               "click GameController.Btn_Turtle",
                                               "life 0"};
    EXPECT_EQ(heard.events, expected);
}

TEST(RunRecordingTest, MalformedTextIsRefusedWithAReason) {
    const std::vector<std::uint8_t> good = Sample().Bytes();
    // Patches one byte of a good encoding, leaving the rest intact, so a refusal can be put down
    // to that byte.
    auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> b = good;
        b[at] = value;
        return url_text::Encode(b);
    };
    auto cut = [&](std::size_t n) { return url_text::Encode(std::vector<std::uint8_t>(good.begin(), good.begin() + n)); };
    std::vector<std::uint8_t> longer = good;
    // Even a zero byte left over must be refused: the reader has to use up the input exactly.
    longer.push_back(0);
    // The start's fields follow the version byte and the random state (5 × 8 bytes).
    constexpr std::size_t kStart = 1 + 40;
    struct Case {
        const char* what;
        std::string text;
    };
    // Offsets from kStart are scene 0, road level 1, level 2, car category 9 and steering mode 11.
    // Changing the order or size of an earlier field makes a case patch the wrong byte. Five
    // base64 characters are impossible because the fifth brings only 6 bits, less than a byte.
    const Case cases[] = {
        {"empty", ""},
        {"not link text", "abc$def"},
        {"a length base64 cannot have", "AAAAA"},
        {"stray bits after the last byte", url_text::Encode(good) + "B"},
        {"too long to be a recording", std::string(RunRecording::kMaxTextBytes + 1, 'A')},
        {"another version", with(0, RunRecording::kVersion + 1)},
        {"cut inside the random state", cut(20)},
        {"cut inside the start", cut(kStart + 3)},
        {"cut inside the input", cut(good.size() - 10)},
        {"a byte past the end", url_text::Encode(longer)},
        {"a scene that is no run", with(kStart, 1)},
        {"a scene past the list", with(kStart, 9)},
        {"road level 0", with(kStart + 1, 0)},
        {"level 0", with(kStart + 2, 0)},
        {"a car category past the test drive", with(kStart + 9, 5)},
        {"a steering mode of 2", with(kStart + 11, 2)},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(RunRecording::FromText(c.text, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    // The car index is checked against its own category: 11 is a test-drive car only.
    RunRecording r = Sample();
    // Text writes the mismatched pair without complaint; the check is made on reading. The reason
    // must mention the car, to show that this check refused it.
    r.start.catID = 1;
    std::string why;
    EXPECT_FALSE(RunRecording::FromText(r.Text(), why));
    EXPECT_NE(why.find("car"), std::string::npos) << why;
}

TEST(RunRecordingTest, DamagedInputIsRefusedWhole) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> events;
        std::int64_t frames;
    };
    const std::uint8_t frames = static_cast<std::uint8_t>(Op::Frames);
    // Most cases end in a proper one-frame run and state one frame, so that only the named damage
    // can cause the refusal. In the cut varint, 0x80 promises another byte that never comes.
    const Case cases[] = {
        {"an unknown event", {42, frames, 1}, 1},
        {"more frames than it says", {frames, 3}, 2},
        {"fewer frames than it says", {frames, 1}, 2},
        {"a run of no frames", {frames, 0}, 0},
        {"events after the last frame", {frames, 1, static_cast<std::uint8_t>(Op::Key), 3}, 1},
        {"a key that is not a key", {static_cast<std::uint8_t>(Op::Key), 99, frames, 1}, 1},
        {"a control that is not listed", {static_cast<std::uint8_t>(Op::Click), 0, frames, 1}, 1},
        {"a frame too long", {static_cast<std::uint8_t>(Op::Ticks), 0xFF, 0x07, frames, 1}, 1},
        {"a lifecycle event past the last", {static_cast<std::uint8_t>(Op::Lifecycle), 4, frames, 1}, 1},
        {"a tilt far beyond any sensor", {static_cast<std::uint8_t>(Op::Tilt), 0xFE, 0xFF, 0x03, 0, 0, frames, 1}, 1},
        {"a tilt change too wide for any number", {static_cast<std::uint8_t>(Op::Tilt), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, frames, 1}, 1},
        {"an axis past -1", {static_cast<std::uint8_t>(Op::Axis), 0x00, 0x80, frames, 1}, 1},
        {"cut in a varint", {frames, 0x80}, 1},
        {"packed lengths past the frames it says", {static_cast<std::uint8_t>(Op::Lengths), 3, 0x44, 0x04}, 2},
        {"packed lengths cut short", {static_cast<std::uint8_t>(Op::Lengths), 4, 0x44}, 4},
        {"stray bits after an odd count of lengths", {static_cast<std::uint8_t>(Op::Lengths), 3, 0x44, 0x54}, 3},
    };
    for (const Case& c : cases) {
        RunRecording r = Sample();
        // With no labels, index 0 in the control case points at nothing; Sample's own labels would
        // make it valid.
        r.input.labels.clear();
        r.input.events = c.events;
        r.input.frames = c.frames;
        std::string why;
        EXPECT_FALSE(RunRecording::FromText(r.Text(), why)) << c.what;
        // The reason has to name the input, or a refusal over some other part of the recording
        // would pass for this one.
        EXPECT_NE(why.find("input"), std::string::npos) << c.what << ": " << why;
    }
    // Out-of-range start of the input itself.
    RunRecording r = Sample();
    r.input.axis = 2.f;
    std::string why;
    EXPECT_FALSE(RunRecording::FromText(r.Text(), why));
    // A fresh sample clears the bad axis, leaving the carry as the only fault. NaN compares false
    // with any bound, so a plain "below or above" range check would let it through.
    r = Sample();
    r.input.fixedStepCarry = std::nan("");
    EXPECT_FALSE(RunRecording::FromText(r.Text(), why));
}

}  // namespace
