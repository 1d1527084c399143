/*
 * Plays the tour one step at a time and tallies the screens and controls met on the way. The
 * autopilot calls Think at each look at the screen; Think first reads the log lines captured since
 * the last look, then tries the current step, and Enter moves to another step and resets what
 * belongs to it. Apart from that, EndFrame and SuspendedFrame note which screens are showing, and
 * a scene change adds that scene's controls to the declared set. ReportCoverage compares the
 * tallies at the end. Until Engage is called, Think and the frame hooks do nothing.
 */
#include "autopilot/Explorer.h"

#include <algorithm>
#include <cmath>

#include "garage/MainMenuGarage.h"
#include "run/GameController.h"
#include "platform/app/Lifecycle.h"
#include "platform/clock/Clock.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/text/TextLine.h"
#include "platform/ui/UI.h"

namespace autopilot {
namespace {

constexpr std::int64_t kDaySeconds = 24 * 60 * 60;
// A day on the device clock is a little more than a day, so a reward due "a whole day later"
// is due however the frames fell.
constexpr std::int64_t kDayAndAMinute = kDaySeconds + 60;

using Op = TourStep::Op;

const char* OpName(Op op) {
    switch (op) {
    case Op::Tap: case Op::TapSoon: case Op::TapIfThere: return "tap";
    case Op::Slide: return "slide";
    case Op::Hold: return "hold";
    case Op::WaitLog: return "wait for";
    case Op::Until: return "wait to reach";
    default: return "step";
    }
}

}  // namespace

Explorer::Explorer(eng::Engine& engine) : engine_(engine) {
    // The flags are matched to the tour's tables by index, so those tables must keep their size
    // and order.
    screensSeen_.assign(TourScreens().size(), false);
    seenEver_.assign(Tour().size(), false);
}

void Explorer::Engage() {
    engaged_ = true;
    engine_.Get<Autopilot>().SetMind(this);
    for (std::string_view own : TourOwnControls()) declared_.emplace(own);
    eng::Log::Info(eng::TextLine() << "Explorer engaged: a tour of " << static_cast<int>(Tour().size()) << " steps, "
                                   << static_cast<int>(TourScreens().size()) << " screens");
    Enter(0);
}

void Explorer::Enter(std::size_t step) {
    const std::vector<TourStep>& tour = Tour();
    step_ = step;
    stepStarted_ = eng::Time::unscaledTime;
    // With a Wait at step 4 and a SkipIf at 5, a matching line during step 4 set carrySeen_, which
    // becomes stepSeen_ here. The carry is then cleared, so it reaches one step only.
    stepSeen_ = step < tour.size() && tour[step].op == Op::SkipIf && carrySeen_;
    carrySeen_ = false;
    // A repeat further on that comes back here watches for its line from now on.
    for (std::size_t j = step; j < tour.size(); ++j)
        if (tour[j].op == Op::RepeatUntil && j - static_cast<std::size_t>(tour[j].value) == step) {
            // With a RepeatUntil of value 3 at step 10, this arms on entering step 7, at first and
            // after each jump back. There is one watch_ and one repeats_, so repeats must not
            // overlap.
            watch_ = tour[j].label;
            watchSeen_ = false;
            break;
        }
    if (step_ >= tour.size())
        eng::Log::Info(eng::TextLine() << "Explorer tour done after " << static_cast<int>(eng::Time::unscaledTime) << " s, "
                                       << skipped_ << " steps skipped");
}

namespace {

// Whether the text starts with the pattern or one of its '|'-separated parts.
bool StartsWithAny(std::string_view text, std::string_view pattern) {
    // For "a|b" this tests "a", then "b". An empty pattern matches nothing, but an empty part
    // before a bar, as in "a||b", matches every text.
    while (!pattern.empty()) {
        const std::size_t bar = pattern.find('|');
        if (text.starts_with(pattern.substr(0, bar))) return true;
        if (bar == std::string_view::npos) break;
        pattern.remove_prefix(bar + 1);
    }
    return false;
}

}  // namespace

// Judges each captured line once, against the step current at this look. A tap's click lands a
// frame after Tap, so the lines it causes are read with the next step current, and a WaitLog can
// directly follow its Tap.
void Explorer::ScanLog() {
    const std::vector<TourStep>& tour = Tour();
    const bool watches = step_ < tour.size() && (tour[step_].op == Op::WaitLog || tour[step_].op == Op::SkipIf);
    const std::string_view waitFor = watches ? tour[step_].label : "";
    // A skip decides on what came during the step before it too.
    const bool skipNext = step_ + 1 < tour.size() && tour[step_ + 1].op == Op::SkipIf;
    const std::string_view nextWaits = skipNext ? tour[step_ + 1].label : "";
    for (const eng::LogEntry& e : log_.entries()) {
        // Steps still ahead are marked too, so a SkipIfSeen knows of a line that came long before
        // its turn.
        for (std::size_t i = step_; i < tour.size(); ++i)
            if (tour[i].op == Op::SkipIfSeen && !seenEver_[i] && StartsWithAny(e.text, tour[i].label)) seenEver_[i] = true;
        if (!waitFor.empty() && StartsWithAny(e.text, waitFor)) stepSeen_ = true;
        if (!nextWaits.empty() && StartsWithAny(e.text, nextWaits)) carrySeen_ = true;
        // Every text starts with an empty string, so without the first test any line would count
        // while nothing is watched. This label is compared whole, not split at bars.
        if (!watch_.empty() && e.text.starts_with(watch_)) watchSeen_ = true;
    }
    log_.Clear();
}

bool Explorer::Done(const TourStep& s, double now) {
    Autopilot& hands = engine_.Get<Autopilot>();
    switch (s.op) {
    case Op::Tap: return hands.Tap(s.label);
    case Op::TapSoon:
        if (!hands.Tap(s.label)) return false;
        // Replaces the pause of 0.3 to 0.9 s that the autopilot set just before it called Think.
        hands.ThinkAgainIn(0.05);
        return true;
    case Op::TapIfThere: return hands.Tap(s.label);
    case Op::Slide: return hands.Slide(s.label, s.value);
    // The value must be 2 or 3, the spare fingers; for any other, PressAndHold returns false and
    // the step times out.
    case Op::Hold: return hands.PressAndHold(static_cast<int>(s.value), s.label);
    case Op::LetGo: hands.LetGo(static_cast<int>(s.value)); return true;
    case Op::Aim:
        // The aim holds until another Aim step, even past the end of the tour, because the
        // autopilot keeps asking for it while driving.
        aim_ = s.value < 0.5f ? DriveAim::Gems : s.value < 1.5f ? DriveAim::IntoTraffic : DriveAim::OffRoad;
        return true;
    case Op::WaitLog: return stepSeen_;
    case Op::Until: {
        eng::Vec2 at;
        return hands.Reachable(s.label, at) != nullptr;
    }
    // A wait must be shorter than its timeout: 30 s with the default timeout of 20 is skipped at
    // the first look after 20 s.
    case Op::Wait: return now - stepStarted_ >= s.value;
    case Op::NextDay:
        eng::Clock::Advance(static_cast<std::int64_t>(s.value) * kDayAndAMinute);
        eng::Log::Info("Explorer: the device clock moves on to " + eng::Clock::UtcNow().ToEnUS());
        return true;
    case Op::Focus:
        engine_.Get<eng::Lifecycle>().Post(s.value < 0.5f ? eng::LifecycleEvent::FocusLost : eng::LifecycleEvent::FocusGained);
        return true;
    case Op::Back:
        engine_.Get<eng::InputSystem>().InjectKey(eng::KeyCode::Escape, true);
        engine_.Get<eng::InputSystem>().InjectKey(eng::KeyCode::Escape, false);
        return true;
    case Op::Tilt:
        // The last part keeps the vector's length at 1: 0.6 across gives -0.8. The value must lie
        // between -1 and 1, or the root is of a negative number.
        engine_.Get<eng::InputSystem>().InjectAccelerometer({s.value, 0.f, -std::sqrt(1.f - s.value * s.value)});
        return true;
    case Op::SkipIf:
    case Op::SkipIfSeen:
    case Op::RepeatUntil: return true;  // handled by Think
    }
    return true;
}

// Returns true throughout the tour, even when only waiting, which keeps the habits from tapping in
// between.
bool Explorer::Think(double now) {
    if (!engaged_) return false;
    ScanLog();
    const std::vector<TourStep>& tour = Tour();
    if (step_ >= tour.size()) return false;  // the habits play on
    const TourStep& s = tour[step_];
    if (s.op == Op::SkipIfSeen) {
        Enter(step_ + 1 + (seenEver_[step_] ? static_cast<std::size_t>(s.value) : 0));
        return true;
    }
    if (s.op == Op::SkipIf) {
        // Decided at the next look, once what the last step's tap did has been logged.
        if (now <= stepStarted_) return true;
        Enter(step_ + 1 + (stepSeen_ ? static_cast<std::size_t>(s.value) : 0));
        return true;
    }
    if (s.op == Op::RepeatUntil) {
        // The timeout here counts repeats, not seconds: with 3, the steps run at most four times,
        // first pass included. Seeing the line does not cut a round short.
        const bool again = !watchSeen_ && repeats_ < static_cast<int>(s.timeout);
        if (again) {
            ++repeats_;
            Enter(step_ - static_cast<std::size_t>(s.value));
        } else {
            repeats_ = 0;
            watch_ = {};
            Enter(step_ + 1);
        }
        return true;
    }
    if (Done(s, now)) {
        Enter(step_ + 1);
        return true;
    }
    // Tested after Done, so a late look still gives the step a last try. A TapIfThere that runs
    // out is not counted as skipped.
    if (now - stepStarted_ > s.timeout) {
        if (s.op == Op::TapIfThere) {
            Enter(step_ + 1);
            return true;
        }
        ++skipped_;
        eng::Log::Info(eng::TextLine() << "Explorer skipped step " << static_cast<int>(step_) << " (" << OpName(s.op) << " "
                                       << s.label << ")");
        Enter(step_ + 1);
    }
    return true;
}

void Explorer::Declare() {
    // Every control the scene built, shown or not: a scene declares what a player may reach.
    std::vector<eng::Behaviour*> found;
    for (const auto& o : engine_.world().objects())
        for (const auto& c : o->components())
            if (dynamic_cast<eng::Button*>(c.get()) || dynamic_cast<eng::Slider*>(c.get())) {
                // The same naming as the pressed set uses, since ReportCoverage matches the two by
                // text. Buttons with the same name count as one control.
                const std::string_view name = Autopilot::ControlName(*c);
                if (!name.empty() && declared_.find(std::string(name)) == declared_.end()) declared_.emplace(name);
            }
}

void Explorer::EndFrame() {
    if (!engaged_) return;
    const int scene = engine_.scenes().activeSceneIndex();
    if (scene != declaredScene_) {
        declaredScene_ = scene;
        sceneFrames_ = 0;
        // SuspendedFrame looks for screens without waiting for the scene to settle, so the former
        // scene's pointer must not linger.
        garage_ = nullptr;
        Declare();
    }
    // A scene just built shows every panel until its behaviours start and pick their screen:
    // that is no screen a player saw.
    if (++sceneFrames_ <= kSettleFrames) return;
    if (sceneFrames_ == kSettleFrames + 1) garage_ = engine_.world().FindObjectOfType<MainMenuGarage>();
    LookForScreens();
}

void Explorer::SuspendedFrame(float) {
    if (engaged_) LookForScreens();
}

void Explorer::LookForScreens() {
    const ScreenContext on{engine_, garage_, GameController::ins};
    const std::vector<TourScreen>& screens = TourScreens();
    for (std::size_t i = 0; i < screens.size(); ++i)
        if (!screensSeen_[i] && screens[i].shown(on)) {
            screensSeen_[i] = true;
            eng::Log::Info(eng::TextLine() << "Explorer reached " << screens[i].name << " after "
                                           << static_cast<int>(eng::Time::unscaledTime) << " s");
        }
}

// The result rests on missed screens and controls alone: an unfinished tour or skipped steps can
// still return true.
bool Explorer::ReportCoverage() {
    const std::set<std::string>& pressed = engine_.Get<Autopilot>().pressed();
    const std::vector<TourScreen>& screens = TourScreens();
    int seen = 0, screensWanted = 0;
    std::string missed;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        // A screen this deployment cannot show (the adverts' without adverts) is not asked for.
        if (screens[i].applies && !screens[i].applies()) {
            eng::Log::Info("Explorer left alone: screen " + std::string(screens[i].name) + " (not in this deployment)");
            continue;
        }
        ++screensWanted;
        if (screensSeen_[i]) ++seen;
        else missed += " screen '" + std::string(screens[i].name) + "'";
    }
    int want = 0, got = 0;
    for (const std::string& c : declared_) {
        const auto& alone = TourLeftAlone();
        // A control left alone drops out of both numbers, even if it was pressed.
        if (std::any_of(alone.begin(), alone.end(), [&](const LeftAlone& a) { return a.label == c && (!a.applies || a.applies()); }))
            continue;
        ++want;
        if (pressed.count(c)) ++got;
        else missed += " control '" + c + "'";
    }
    eng::Log::Info(eng::TextLine() << kCoveragePrefix << "screens " << seen << "/" << screensWanted
                                   << ", controls " << got << "/" << want << ", tour " << (tourDone() ? "done" : "not done")
                                   << ", " << skipped_ << " steps skipped");
    for (const LeftAlone& a : TourLeftAlone())
        if (!a.applies || a.applies())
            eng::Log::Info("Explorer left alone: " + std::string(a.label) + " (" + std::string(a.why) + ")");
    if (!missed.empty()) eng::Log::Info("Explorer missed:" + missed);
    return missed.empty();
}

}  // namespace autopilot
