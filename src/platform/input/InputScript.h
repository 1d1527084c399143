#pragma once
// A scripted player (`--script FILE`): one event per line, `SECONDS ACTION ARGS`, SECONDS in
// unscaled time since start; `#` starts a comment, blank lines are skipped.
//
//   press LABEL            click the control bound to LABEL (pointer down and up on it)
//   down LABEL / up LABEL  pointer down / up on it (hold controls)
//   slide LABEL VALUE      set the slider bound to LABEL, as a drag would
//   key NAME down|up       a key (Escape, LeftArrow, A, ...)
//   axis Horizontal VALUE  the named axis, -1..1 (0 hands it back to the keys)
//   tilt X                 the accelerometer's x reading, in g (-1..1)
//   touch began|moved|ended X Y   finger 0 at a screen point (y up), also to the UI
//   quit                   end the run
//
// A full-screen advert has the labels AdSdk.Close (its close control, once it shows) and
// AdSdk.Click (a tap on the advert); pressing them with no advert there is noted in the log and
// the script goes on. While an advert covers the screen, presses, slides and touches meant for
// the game are noted and dropped.
//
// The file must be a regular file of at most kMaxBytes (4 MiB); anything else fails the same way.
//
// A label is `Class.Method`, or `Class.Method(ARG)` for a binding that passes an argument.
// Every line is checked when the file loads; a bad line, or a label that no active control
// carries when its time comes, is logged as an error naming the file, the line number and the
// line, and the run ends with exit code 4.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace eng {

class EventSystem;

class InputScript : public Service {
public:
    static constexpr int kExitCode = 4;
    // A script file is read only when it is a regular file of at most this size.
    static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

    explicit InputScript(Engine& engine);

    // Reads and checks a script; on failure logs, asks the engine to quit with kExitCode and
    // returns false (nothing of the script runs then).
    bool Load(const std::string& path);
    // The same for a script held in memory; `name` stands for the file in messages.
    bool LoadText(std::string_view text, std::string name);

    void BeginFrame() override;

    bool loaded() const { return !name_.empty(); }
    bool finished() const { return next_ >= events_.size(); }
    int eventCount() const { return static_cast<int>(events_.size()); }

private:
    enum class Action { Press, Down, Up, Slide, Key, Axis, Tilt, Touch, Quit };
    struct Event {
        double at = 0.0;
        Action action = Action::Quit;
        std::string label;  // controls; the axis name
        KeyCode key = KeyCode::None;
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
        float x = 0.f, y = 0.f;
        int line = 0;
        std::string text;  // the line as written, for messages
    };

    bool ParseLine(std::string_view line, Event& out, std::string& why) const;
    bool Run(const Event& e, std::string& why);
    void Fail(int line, std::string_view text, std::string_view why);
    void LogActiveLabels(const EventSystem& ui) const;

    Engine& engine_;
    std::string name_;
    std::vector<Event> events_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

}  // namespace eng
