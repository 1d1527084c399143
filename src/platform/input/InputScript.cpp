/*
 * Plays timed input from a text script into the running game. Loading parses each line into an
 * event and sorts the events by time; BeginFrame then runs those that have come due, and Run
 * passes each to the input state, the controls, the key bindings or the advert. A line that cannot
 * be parsed, or a control that cannot be found, ends in Fail, which logs the reason, stops the
 * script and asks the engine to quit with kExitCode. A script must be loaded before BeginFrame has
 * anything to do.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/AdSdk.h"
#include "platform/core/Time.h"
#include "platform/input/KeyBindings.h"
#include "platform/log/Log.h"
#include "platform/text/TextFile.h"
#include "platform/ui/EventSystem.h"
#include "platform/text/ReadNumber.h"
#include "platform/ui/UI.h"

namespace eng {

namespace {

// Carriage returns go too, so a file with Windows line ends reads the same. The result points into
// the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A word of the script in a message: in double quotes, and only in part when it is long.
std::string Shown(std::string_view word) { return '"' + Log::Clip(word) + '"'; }

// Splits off the first whitespace-separated word.
std::string_view NextWord(std::string_view& s) {
    // s is left trimmed after the word, so an empty s tells the caller that nothing follows. With
    // no word left the answer is empty.
    s = Trim(s);
    std::size_t end = s.find_first_of(" \t");
    std::string_view w = s.substr(0, end);
    s = end == std::string_view::npos ? std::string_view() : Trim(s.substr(end));
    return w;
}

// A comment starts at a '#' at the start of the line or after a blank.
std::string_view StripComment(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

// Accepts a leading plus and refuses empty text, infinities and NaN. The range checks in ParseLine
// need that: NaN is neither below -1 nor above 1 and would pass them.
template <class T> bool Number(std::string_view s, T& out) {
    if (s.empty()) return false;
    if (s.front() == '+') s.remove_prefix(1);
    return ReadNumber(s, out) && std::isfinite(static_cast<double>(out));
}

// Compares ASCII ranges directly, so the locale has no say in what counts as a letter.
bool Identifier(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return !(s[0] >= '0' && s[0] <= '9');
}

// Class.Method or Class.Method(ARG)
bool Label(std::string_view s) {
    // Splits at the first dot: Menu.Open and Menu.Open(a.b) pass, but Menu.Sub.Open does not, as
    // its method part still holds a dot.
    std::size_t dot = s.find('.');
    if (dot == std::string_view::npos || !Identifier(s.substr(0, dot))) return false;
    std::string_view method = s.substr(dot + 1);
    std::size_t open = method.find('(');
    if (open == std::string_view::npos) return Identifier(method);
    if (!Identifier(method.substr(0, open)) || method.back() != ')') return false;
    // The method is known to end in ')' after the '(', so the length cannot wrap below zero.
    // Menu.Open() leaves an empty argument, which is accepted.
    std::string_view arg = method.substr(open + 1, method.size() - open - 2);
    return arg.find_first_of("()") == std::string_view::npos;
}

}  // namespace

InputScript::InputScript(Engine& engine) : engine_(engine) {}

// What the script could have pressed at that moment: the quickest way to fix a wrong label.
void InputScript::LogActiveLabels(const EventSystem& ui) const {
    // Lists each label once, in the order the controls come. Controls that are neither a Button
    // nor a Slider add nothing.
    std::vector<Behaviour*> controls;
    ui.Controls(controls);
    std::vector<std::string> labels;
    auto add = [&](const std::vector<Binding>& list) {
        for (const Binding& b : list)
            if (std::find(labels.begin(), labels.end(), b.label) == labels.end()) labels.push_back(b.label);
    };
    for (Behaviour* c : controls) {
        if (auto* b = dynamic_cast<Button*>(c)) {
            add(b->onClick);
            add(b->onPointerDown);
            add(b->onPointerUp);
        } else if (auto* s = dynamic_cast<Slider*>(c)) {
            add(s->onValueChanged);
        }
    }
    std::string msg = "input script " + name_ + ": the active controls are bound to: ";
    if (labels.empty()) msg += "(none)";
    for (std::size_t i = 0; i < labels.size(); ++i) msg += (i ? ", " : "") + labels[i];
    Log::Info(msg);
}

void InputScript::Fail(int line, std::string_view text, std::string_view why) {
    failed_ = true;
    std::string msg = "input script " + name_;
    if (line > 0) msg += ", line " + std::to_string(line);
    msg += ": ";
    msg += why;
    if (line > 0) {
        msg += ": ";
        msg += Log::Clip(text);
    }
    Log::Error(msg);
    engine_.RequestQuit(kExitCode);
}

bool InputScript::Load(const std::string& path) {
    std::string text, why;
    if (!ReadRegularFile(path, kMaxBytes, text, why)) {
        // Fail puts name_ in its message, and LoadText, which sets it otherwise, is not reached on
        // this path.
        name_ = path;
        Fail(0, {}, "cannot be read: " + why);
        return false;
    }
    return LoadText(text, path);
}

bool InputScript::LoadText(std::string_view text, std::string name) {
    name_ = std::move(name);
    // Starts afresh, so the same object can load again after a run or a failure.
    events_.clear();
    next_ = 0;
    failed_ = false;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // A last line with no newline ends where the text does; pos then moves past the end and
        // the loop stops.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Parsing sees the line without its comment, while messages keep the full line. Blank
        // lines are skipped only after they are counted, so line numbers match the file.
        std::string_view body = Trim(StripComment(raw));
        if (body.empty()) continue;
        Event e;
        std::string why;
        if (!ParseLine(body, e, why)) {
            Fail(lineNo, Trim(raw), why);
            // One bad line refuses the whole script, so the good lines before it do not run
            // either.
            events_.clear();
            return false;
        }
        e.line = lineNo;
        e.text = std::string(Trim(raw));
        events_.push_back(std::move(e));
    }
    // Lines may be written out of order; equal times keep the file's order.
    std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) { return a.at < b.at; });
    return true;
}

// Words are taken off the front of s, so anything still in s after the last expected word is
// surplus and refused. e is filled along the way and is a complete event only when the answer is
// true.
bool InputScript::ParseLine(std::string_view s, Event& e, std::string& why) const {
    std::string_view when = NextWord(s);
    if (!Number(when, e.at) || e.at < 0.0) {
        why = "the line must start with a time in seconds";
        return false;
    }
    std::string_view action = NextWord(s);
    if (action.empty()) {
        why = "an action must follow the time";
        return false;
    }
    auto needLabel = [&](std::string_view label) {
        if (!Label(label)) {
            if (label.empty()) {
                why = "a control label (Class.Method or Class.Method(ARG)) is missing";
            } else {
                why = Shown(label) + " is not a control label (Class.Method or Class.Method(ARG))";
            }
            return false;
        }
        e.label = std::string(label);
        return true;
    };
    if (action == "press" || action == "down" || action == "up") {
        e.action = action == "press" ? Action::Press : action == "down" ? Action::Down : Action::Up;
        // The whole rest of the line is the label, since an argument may contain blanks:
        // Menu.Open(level 2).
        return needLabel(s);
    }
    if (action == "slide") {
        // The value stands after the last blank, because the label may hold blanks itself:
        // "Options.Set(main volume) 0.5" is cut just before 0.5. The value's range is not tested
        // here.
        std::size_t cut = s.find_last_of(" \t");
        if (cut == std::string_view::npos) {
            why = "slide takes a control label and a value";
            return false;
        }
        e.action = Action::Slide;
        if (!Number(Trim(s.substr(cut + 1)), e.x)) {
            why = "slide takes a number as its value";
            return false;
        }
        return needLabel(Trim(s.substr(0, cut)));
    }
    if (action == "key") {
        std::string_view name = NextWord(s);
        std::string_view dir = NextWord(s);
        e.action = Action::Key;
        e.key = KeyCodeFromName(name);
        if (e.key == KeyCode::None) {
            why = "unknown key " + Shown(name);
            return false;
        }
        if ((dir != "down" && dir != "up") || !s.empty()) {
            why = "key takes a key name and down or up";
            return false;
        }
        e.down = dir == "down";
        return true;
    }
    if (action == "axis") {
        std::string_view name = NextWord(s);
        std::string_view value = NextWord(s);
        e.action = Action::Axis;
        // Case counts here, unlike in key names.
        if (name != InputSystem::kHorizontal) {
            why = "unknown axis " + Shown(name) + " (only Horizontal)";
            return false;
        }
        if (!Number(value, e.x) || !s.empty() || e.x < -1.f || e.x > 1.f) {
            why = "axis takes a value from -1 to 1";
            return false;
        }
        e.label = std::string(name);
        return true;
    }
    if (action == "tilt") {
        e.action = Action::Tilt;
        if (!Number(NextWord(s), e.x) || !s.empty() || e.x < -1.f || e.x > 1.f) {
            why = "tilt takes an x reading from -1 to 1";
            return false;
        }
        return true;
    }
    if (action == "touch") {
        std::string_view phase = NextWord(s);
        e.action = Action::Touch;
        if (phase == "began") e.phase = TouchPhase::Began;
        else if (phase == "moved") e.phase = TouchPhase::Moved;
        else if (phase == "ended") e.phase = TouchPhase::Ended;
        else {
            why = "touch takes began, moved or ended, then X and Y";
            return false;
        }
        // The tests run from left to right, so the first word taken is X and the second Y;
        // leftover words are looked for only after both.
        if (!Number(NextWord(s), e.x) || !Number(NextWord(s), e.y) || !s.empty()) {
            why = "touch takes began, moved or ended, then X and Y";
            return false;
        }
        return true;
    }
    if (action == "quit") {
        e.action = Action::Quit;
        if (!s.empty()) {
            why = "quit takes nothing";
            return false;
        }
        return true;
    }
    why = "unknown action " + Shown(action);
    return false;
}

void InputScript::BeginFrame() {
    if (failed_) return;
    // Unscaled time at the start of this frame: an event at 1.0 runs in the frame that starts
    // at one second.
    const double now = Time::unscaledTime + 1e-6;
    // Events already due run in this one frame, in order, so a long frame catches up on several.
    // now is a millionth of a second ahead: an event at 1.0 still runs when the clock reads
    // 0.9999995.
    while (next_ < events_.size() && events_[next_].at <= now) {
        // next_ moves on before the event runs, so the event is not run again in a later frame.
        const Event& e = events_[next_++];
        std::string why;
        if (!Run(e, why)) {
            Fail(e.line, e.text, why);
            return;
        }
        // A quit also holds back events due in the same frame, even those written for the same
        // time.
        if (engine_.quitRequested()) return;
    }
}

bool InputScript::Run(const Event& e, std::string& why) {
    EventSystem& ui = engine_.Get<EventSystem>();
    InputSystem& input = engine_.Get<InputSystem>();
    // The second search, made with true, chooses the message: a hit there means the control exists
    // but cannot be used now. The false answer goes back to BeginFrame, which ends the script
    // through Fail.
    auto missing = [&](bool unusable) {
        why = unusable ? "the control bound to " + Shown(e.label) + " is not usable now"
                       : "no active control is bound to " + Shown(e.label);
        LogActiveLabels(ui);
        return false;
    };
    // The full-screen advert's own controls. Adverts come and go with the network, so a
    // script may always ask to close one: with none to close the press is only noted.
    if (e.action == Action::Press && (e.label == AdOverlay::kCloseLabel || e.label == AdOverlay::kClickLabel)) {
        // This has to come before the suspended test below, which would otherwise swallow the
        // press while the advert is up.
        if (!engine_.Get<AdSdk>().Activate(e.label))
            Log::Info("input script " + name_ + ": line " + std::to_string(e.line) + ": no advert control \"" +
                      e.label + "\" to press");
        return true;
    }
    // An advert covers the screen: taps land on it, never on the game's controls below.
    if (engine_.suspended() && e.action != Action::Key && e.action != Action::Axis && e.action != Action::Tilt &&
        e.action != Action::Quit) {
        // Input that is dropped here counts as done, so the script carries on with its next event.
        // Keys, the axis, tilt and quit go through because they are not aimed at a spot on the
        // screen.
        Log::Info("input script " + name_ + ": line " + std::to_string(e.line) +
                  ": an advert covers the screen; the input does not reach the game");
        return true;
    }
    switch (e.action) {
        case Action::Press:
        case Action::Down:
        case Action::Up: {
            Button* b = ui.FindButton(e.label);
            if (!b) return missing(ui.FindButton(e.label, true) != nullptr);
            // Press does both halves, down and then up, in one frame. Down and Up do one each, so
            // a script can hold a control across frames.
            if (e.action != Action::Up) ui.ControlDown(*b);
            if (e.action != Action::Down) ui.ControlUp(*b);
            return true;
        }
        case Action::Slide: {
            Slider* s = ui.FindSlider(e.label);
            if (!s) return missing(ui.FindSlider(e.label, true) != nullptr);
            s->SetValue(e.x);
            return true;
        }
        case Action::Key:
            // InjectKey changes what GetKey and its relatives report, and the bindings are told
            // separately, so both calls are needed for the key to reach all that listens.
            input.InjectKey(e.key, e.down);
            engine_.Get<KeyBindings>().Handle(e.key, PadButton::None, e.down);
            return true;
        case Action::Axis:
            input.SetAxis(e.label, e.x);
            return true;
        case Action::Tilt:
            // Builds a raw reading of length 1 g, as a device at rest gives: x = 0.6 makes z =
            // -0.8. max keeps the root's argument from going below zero. Calibration is still
            // taken off when acceleration() is read.
            input.InjectAccelerometer({e.x, 0.f, -std::sqrt(std::max(0.f, 1.f - e.x * e.x))});
            return true;
        case Action::Touch: {
            Vec2 p(e.x, e.y);
            // Script touches share finger 0, so a script has one finger to work with. The touch
            // goes to the input state, which game code polls, and to the event system, which works
            // the controls.
            input.InjectTouch(0, e.phase, p);
            if (e.phase == TouchPhase::Began) ui.PointerDown(p, 0);
            else if (e.phase == TouchPhase::Moved) ui.PointerMove(p, 0);
            else ui.PointerUp(p, 0);
            return true;
        }
        case Action::Quit:
            Log::Info("input script " + name_ + ": quit at line " + std::to_string(e.line));
            // Exit code 0 marks a script that ended as written, where Fail passes kExitCode.
            engine_.RequestQuit(0);
            return true;
    }
    return true;
}

}  // namespace eng
