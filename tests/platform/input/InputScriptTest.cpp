/*
 * Runs timed input scripts and checks what reaches the controls and the input system, which lines
 * are refused at load, and which failures end the run. The fixture binds its controls to labels
 * whose listeners append to a shared trace, stamped with the frame count, so order and timing are
 * compared together. Fixture tests load a script into the engine and, where events must fire,
 * advance it by frames or seconds. The last test starts the built program instead and judges it by
 * exit status and log file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/input/InputScript.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// The three controls are made once, before the test body runs. A test that replaces the engine
// therefore creates the controls it needs itself and leaves these pointers alone.
class InputScriptTest : public testing_support::EngineTest {
protected:
    InputScriptTest() {
        SceneObject* canvas = world().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        start = AddButton(canvas, "start");
        start->AddListener("MainMenuGarage.Btn_Start", [this] { trace.push_back(Stamp("start")); });
        right = AddButton(canvas, "right");
        // Press and release carry different labels on the same button. The script below releases
        // it by the (1) label and the trace still shows "turn 0", so a label only finds the
        // control and the action picks which listener fires.
        right->AddPointerDownListener("GameController.Btn_Turn_Down(1)", [this] { trace.push_back(Stamp("turn 1")); });
        right->AddPointerUpListener("GameController.Btn_Turn_Down(0)", [this] { trace.push_back(Stamp("turn 0")); });
        SceneObject* s = world().CreateObject("volume", canvas->transform());
        s->AddComponent<RectTransform>();
        volume = s->AddComponent<Slider>();
        volume->AddListener("MainMenuGarage.Slider_Volume(0)", [this] { trace.push_back(Stamp("volume")); });
    }
    Button* AddButton(SceneObject* canvas, const char* name) {
        SceneObject* o = world().CreateObject(name, canvas->transform());
        o->AddComponent<RectTransform>();
        return o->AddComponent<Button>();
    }
    std::string Stamp(const char* what) { return std::string(what) + " @" + std::to_string(Time::frameCount); }
    InputScript& script() { return engine->Get<InputScript>(); }

    Button* start;
    Button* right;
    Slider* volume;
    std::vector<std::string> trace;
};

TEST_F(InputScriptTest, AGoodScriptDrivesControlsKeysAndInputAtItsTimes) {
    // The slide line stands after the 1.5 s line but is due at 0.25 s, and the trace expects it
    // first: events run by time, not by their place in the text.
    ASSERT_TRUE(script().LoadText("# a short drive\n"
                                  "\n"
                                  "0.5 press MainMenuGarage.Btn_Start\n"
                                  "1   down GameController.Btn_Turn_Down(1)   # hold right\n"
                                  "1.5 up GameController.Btn_Turn_Down(1)\n"
                                  "0.25 slide MainMenuGarage.Slider_Volume(0) 0.75\n"
                                  "2 key Escape down\n"
                                  "2 axis Horizontal -0.5\n"
                                  "2 tilt 0.3\n"
                                  "2 touch began 100 200\n"
                                  "3 quit\n",
                                  "drive.txt"));
    // Eleven lines give nine events, since the comment line and the blank line add none.
    EXPECT_EQ(script().eventCount(), 9);
    // Frame n starts at (n-1)/60 s: 0.25 s is frame 16, 0.5 s frame 31, 1 s frame 61.
    Seconds(1.9);
    EXPECT_EQ(trace, (std::vector<std::string>{"volume @16", "start @31", "turn 1 @61", "turn 0 @91"}));
    EXPECT_FLOAT_EQ(volume->value(), 0.75f);
    // 1.9 s has run 114 frames; 7 more make 121, which starts at 120/60 = 2 s. One frame fewer and
    // none of the four events below would have happened.
    Frames(7);  // into the frame that starts at 2 s
    auto& in = engine->Get<InputSystem>();
    EXPECT_TRUE(in.GetKey(KeyCode::Escape));
    EXPECT_FLOAT_EQ(in.GetAxis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(in.acceleration().x, 0.3f);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_FALSE(engine->quitRequested());
    // Quit is due at 3 s, the start of frame 181. These 66 frames carry the run from 121 to 187,
    // past that point.
    Seconds(1.1);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 0);
    EXPECT_TRUE(script().finished());
}

TEST_F(InputScriptTest, BadLinesAreRefusedAtLoadNamingFileLineAndText) {
    struct Case {
        const char* line;
        const char* why;
    };
    // Each bad line is paired with the exact reason the log must give. A negative time is refused
    // with the same words as a missing one, and axis and tilt values must lie within -1 to 1.
    const Case cases[] = {
        {"soon press A.B", "the line must start with a time in seconds"},
        {"-1 press A.B", "the line must start with a time in seconds"},
        {"1", "an action must follow the time"},
        {"1 prss MainMenuGarage.Btn_Start", "unknown action \"prss\""},
        {"1 press", "a control label (Class.Method or Class.Method(ARG)) is missing"},
        {"1 press Btn_Start", "\"Btn_Start\" is not a control label (Class.Method or Class.Method(ARG))"},
        {"1 press A.B(1", "\"A.B(1\" is not a control label (Class.Method or Class.Method(ARG))"},
        {"1 slide A.B", "slide takes a control label and a value"},
        {"1 slide A.B loud", "slide takes a number as its value"},
        {"1 key Q down", "unknown key \"Q\""},
        {"1 key Escape sideways", "key takes a key name and down or up"},
        {"1 axis Vertical 1", "unknown axis \"Vertical\" (only Horizontal)"},
        {"1 axis Horizontal 2", "axis takes a value from -1 to 1"},
        {"1 tilt", "tilt takes an x reading from -1 to 1"},
        {"1 touch began 10", "touch takes began, moved or ended, then X and Y"},
        {"1 touch pressed 10 10", "touch takes began, moved or ended, then X and Y"},
        {"1 quit now", "quit takes nothing"},
    };
    for (const Case& c : cases) {
        // The old engine goes first, because a plain assignment would build the new one while the
        // old still exists. With the log cleared too, no exit code or message from an earlier case
        // can satisfy this one.
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        // The good first line and the comment put the bad line at number 3, so comments must count
        // in line numbers. The good key event must be dropped as well: eventCount() is expected to
        // be 0, not 1.
        std::string text = "0 key A down\n# fine so far\n" + std::string(c.line) + "\n";
        EXPECT_FALSE(engine->Get<InputScript>().LoadText(text, "bad.txt")) << c.line;
        EXPECT_TRUE(log.Contains("input script bad.txt, line 3: " + std::string(c.why) + ": " + c.line)) << c.line;
        EXPECT_EQ(engine->exitCode(), InputScript::kExitCode) << c.line;
        EXPECT_EQ(engine->Get<InputScript>().eventCount(), 0) << c.line;
    }
}

TEST_F(InputScriptTest, OnlyARegularFileWithinTheCapIsReadAndTheErrorSaysWhy) {
    testing_support::TempDir dir;
    testing_support::HostileFiles files(dir);
    const std::string large = dir / "large.txt";
    {
        // The enclosing block closes the stream, so the whole file is on disk before Load opens
        // it.
        std::ofstream out(large);
        const std::string comment = "# a comment line that adds nothing\n";
        // Stops at the first whole line past the cap, so the file is too large by at most one
        // line. It holds comments only, so size is the sole reason to refuse it.
        for (std::size_t n = 0; n <= InputScript::kMaxBytes; n += comment.size()) out << comment;
    }
    const struct {
        std::string path;
        std::string why;
    } cases[] = {
        {files.fifo, "it is a FIFO, not a regular file"},
        {large, "it is larger than 4194304 bytes"},
        {files.directory, "it is a directory, not a regular file"},
        {dir / "missing.txt", "No such file or directory"},
        {files.endless, "it is a character device, not a regular file"},
    };
    // The kind of file has to be settled before reading: a FIFO without a writer would block an
    // ordinary open, and an endless device has no end to reach. A loader that just read would hang
    // here rather than fail.
    for (const auto& c : cases) {
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        ASSERT_FALSE(script().Load(c.path)) << c.path;
        EXPECT_TRUE(log.ContainsPrefix("input script " + c.path + ": cannot be read: " + c.why)) << c.path;
        EXPECT_EQ(engine->exitCode(), InputScript::kExitCode);
    }
    // Just under the cap still reads.
    std::filesystem::resize_file(large, InputScript::kMaxBytes - 100);
    engine.reset();
    engine = std::make_unique<Engine>();
    EXPECT_TRUE(script().Load(large));
}

TEST_F(InputScriptTest, ALongBadLineIsQuotedInPartWithItsLength) {
    // "1 press " is 8 bytes and the x's add 1,000,000, hence the 1000008 expected in the message.
    // Without a dot the word is no control label, so the line fails at load with a single error.
    const std::string line = "1 press " + std::string(1'000'000, 'x');
    EXPECT_FALSE(script().LoadText(line + "\n", "long.txt"));
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    const std::string& text = log.entries().back().text;
    EXPECT_LT(text.size(), 1000u) << text.substr(0, 1000);
    EXPECT_NE(text.find("(1000008 bytes)"), std::string::npos) << text;
}

TEST_F(InputScriptTest, AnUnknownOrUnusableLabelEndsTheRunWhenItsTimeComes) {
    ASSERT_TRUE(script().LoadText("0.1 press MainMenuGarage.Btn_Start\n"
                                  "0.2 press MainMenuGarage.Btn_Shop\n"
                                  "0.3 press MainMenuGarage.Btn_Start\n",
                                  "menu.txt"));
    // Reaches frame 9: the press at 0.1 s (frame 7) has run, while the unknown label at 0.2 s
    // (frame 13) is still ahead. The next 0.1 s takes the run to frame 15 and past it. Loading
    // succeeded because labels are looked up only when their time comes.
    Seconds(0.15);
    EXPECT_FALSE(engine->quitRequested());
    Seconds(0.1);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 4);
    EXPECT_TRUE(log.Contains("input script menu.txt, line 2: no active control is bound to \"MainMenuGarage.Btn_Shop\": "
                             "0.2 press MainMenuGarage.Btn_Shop"));
    // The list runs opposite to the order in which the fixture made the controls, with a button's
    // down label before its up label. A control added to the fixture changes this text.
    EXPECT_TRUE(log.Contains("input script menu.txt: the active controls are bound to: MainMenuGarage.Slider_Volume(0), "
                             "GameController.Btn_Turn_Down(1), GameController.Btn_Turn_Down(0), "
                             "MainMenuGarage.Btn_Start"));
    // Passes 0.3 s, when the second valid press would have been due.
    Seconds(0.2);
    EXPECT_EQ(trace.size(), 1u);  // nothing after the failure runs

    engine.reset();
    engine = std::make_unique<Engine>();
    log.Clear();
    SceneObject* canvas = world().CreateObject("canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* o = world().CreateObject("turtle", canvas->transform());
    auto* b = o->AddComponent<Button>();
    b->AddListener("GameController.Btn_Turtle", [] {});
    // The label is bound here, so the lookup succeeds and the failure must be reported as an
    // unusable control, not as an unknown label.
    b->interactable = false;
    ASSERT_TRUE(script().LoadText("0 press GameController.Btn_Turtle", "run.txt"));
    // An event at time 0 is due in the very first frame.
    Frames(1);
    EXPECT_EQ(engine->exitCode(), 4);
    EXPECT_TRUE(log.Contains("input script run.txt, line 1: the control bound to \"GameController.Btn_Turtle\" is not "
                             "usable now: 0 press GameController.Btn_Turtle"));
}

// The binary itself: main wires --script and returns the engine's exit code.
struct RunResult {
    // The exit status, or -1 if the process did not exit normally, for example when a signal ended
    // it.
    int code;
    std::string log;
};

// Writes the script into dir, runs the program on it through the shell and returns its exit status
// with the full log. Each call reuses the same script path, so the calls must follow one another.
RunResult RunBinary(const testing_support::TempDir& dir, const std::string& script) {
    {
        // The unnamed stream is closed at the end of this statement, before the program reads the
        // file.
        std::ofstream(dir / "script.txt") << script;
    }
    // The frame limit ends runs whose script has no quit. Paths are single-quoted for the shell,
    // so the directory name must not contain a single quote.
    std::string cmd = std::string(OVERTAKE_BINARY) + " --headless --frames 600 --seed 1 --data-dir '" + dir.path() +
                      "' --log '" + (dir / "run.log") + "' --script '" + (dir / "script.txt") + "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    std::ifstream in(dir / "run.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // std::system returns a wait status rather than the exit code itself, so the code has to be
    // extracted from it.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, log};
}

TEST(InputScriptBinaryTest, ExitsFourOnAMalformedLineOrAMissingLabelAndZeroOnQuit) {
    testing_support::TempDir dir;
    RunResult bad = RunBinary(dir, "0.1 key Escape down\n0.2 jump high\n");
    EXPECT_EQ(bad.code, 4);
    EXPECT_NE(bad.log.find("ERROR: input script " + (dir / "script.txt") + ", line 2: unknown action \"jump\": 0.2 jump high"),
              std::string::npos)
        << bad.log;

    RunResult missing = RunBinary(dir, "0.5 press Nobody.Btn_Nothing(7)\n");
    EXPECT_EQ(missing.code, 4);
    EXPECT_NE(missing.log.find("line 1: no active control is bound to \"Nobody.Btn_Nothing(7)\": 0.5 press "
                               "Nobody.Btn_Nothing(7)"),
              std::string::npos)
        << missing.log;

    RunResult good = RunBinary(dir, "0.1 key Escape down\n0.2 key Escape up\n0.5 quit\n");
    EXPECT_EQ(good.code, 0);
    EXPECT_NE(good.log.find("INFO: input script " + (dir / "script.txt") + ": quit at line 3"), std::string::npos)
        << good.log;

    // Nothing asks to quit, so the 600-frame limit ends the run, and that counts as success.
    RunResult empty = RunBinary(dir, "# nothing to do\n");
    EXPECT_EQ(empty.code, 0);

    // The command is built by hand because RunBinary would create the script file, and here it has
    // to be missing.
    std::string cmd = std::string(OVERTAKE_BINARY) + " --headless --frames 5 --data-dir '" + dir.path() + "' --log '" +
                      (dir / "none.log") + "' --script '" + (dir / "nope.txt") + "' >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::ifstream in(dir / "none.log");
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("ERROR: input script " + (dir / "nope.txt") + ": cannot be read"), std::string::npos) << log;
}

}  // namespace
