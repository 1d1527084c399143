#include "autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "autopilot/PlayerHabits.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace autopilot {
namespace {

// The fingers: one taps, one steers (a person steers with one thumb and taps with the other).
constexpr int kTapFinger = 0;
constexpr int kSteerFinger = 1;

// How quickly the player reacts: between one look at the screen and the next, and after a tap
// (a player waits to see what the tap did before tapping again).
constexpr double kThinkMin = 0.3, kThinkMax = 0.9;
constexpr double kAfterTapMin = 0.8, kAfterTapMax = 1.5;
// How often the road is looked at again while driving, and the player's unsteadiness then.
constexpr double kSteerEvery = 0.08;
constexpr double kWobbleEvery = 2.0;
// Close enough to the chosen line to let go of the steering.
constexpr float kOnLine = 0.35f;
// Far enough beyond the last line that the wheels leave the asphalt.
constexpr float kOffRoadBeyond = 4.f;
// An advert's close control is looked for this often while one covers the screen.
constexpr double kAdvertPatience = 1.0;

}  // namespace

Autopilot::Autopilot(eng::Engine& engine) : engine_(engine) {
    weights_.reserve(Habits().size() + 1);
    controls_.reserve(64);
}

void Autopilot::Engage(std::uint64_t seed) {
    random_.seed(seed);
    engaged_ = true;
    nextThought_ = nextSteer_ = 0.0;
    eng::Log::Info("Autopilot engaged, seed " + std::to_string(seed));
}

std::string_view Autopilot::ControlName(const eng::Behaviour& control) {
    if (auto* b = dynamic_cast<const eng::Button*>(&control)) {
        if (!b->onClick.empty()) return b->onClick.front().label;
        if (!b->onPointerDown.empty()) return b->onPointerDown.front().label;
    } else if (auto* s = dynamic_cast<const eng::Slider*>(&control)) {
        if (!s->onValueChanged.empty()) return s->onValueChanged.front().label;
    }
    return {};
}

void Autopilot::NotePressed(const eng::Behaviour& control) {
    const std::string_view name = ControlName(control);
    // Looked up first: a control pressed before costs nothing.
    if (!name.empty() && pressed_.find(std::string(name)) == pressed_.end()) pressed_.emplace(name);
}

void Autopilot::ThinkAgainIn(double seconds) { nextThought_ = eng::Time::unscaledTime + seconds; }

double Autopilot::Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

eng::Button* Autopilot::Reachable(std::string_view label, eng::Vec2& centre) const {
    eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    // Two buttons may do the same (a popup's and the one it covers): the finger goes to the
    // one it can reach.
    controls_.clear();
    ui.Controls(controls_);
    for (eng::Behaviour* c : controls_) {
        auto* b = dynamic_cast<eng::Button*>(c);
        if (!b || !b->usable() || !b->HasBinding(label)) continue;
        const eng::UIRect r = eng::ComputeUIRect(*b->object(), ui.screenSize);
        centre = eng::Vec2(r.rect.x + r.rect.z * 0.5f, r.rect.y + r.rect.w * 0.5f);
        // Covered by a popup, off the screen or shrunk away: a finger cannot press it.
        if (r.rect.z < 1.f || r.rect.w < 1.f || ui.HitTest(centre) != b) continue;
        return b;
    }
    return nullptr;
}

bool Autopilot::Tap(std::string_view label) {
    eng::Vec2 at;
    eng::Button* b = Reachable(label, at);
    if (!b) return false;
    NotePressed(*b);
    eng::InputSystem& input = engine_.Get<eng::InputSystem>();
    eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    input.InjectTouch(kTapFinger, eng::TouchPhase::Began, at);
    ui.PointerDown(at, kTapFinger);
    fingerDown_ = true;
    fingerAt_ = at;
    ++taps_;
    if (label == "MainMenuGarage.Btn_Start") {
        ++runsStarted_;
        lastRunStart_ = eng::Time::unscaledTime;
    }
    return true;
}

bool Autopilot::PressAndHold(int finger, std::string_view label) {
    const int k = finger - kFirstSpareFinger;
    if (k < 0 || k >= kSpareFingers) return false;
    LetGo(finger);
    eng::Vec2 at;
    eng::Button* b = Reachable(label, at);
    if (!b) return false;
    NotePressed(*b);
    engine_.Get<eng::InputSystem>().InjectTouch(finger, eng::TouchPhase::Began, at);
    engine_.Get<eng::EventSystem>().PointerDown(at, finger);
    spare_[k] = {true, at};
    eng::Log::Info("Autopilot holds " + std::string(label));
    return true;
}

void Autopilot::LetGo(int finger) {
    const int k = finger - kFirstSpareFinger;
    if (k < 0 || k >= kSpareFingers || !spare_[k].down) return;
    engine_.Get<eng::InputSystem>().InjectTouch(finger, eng::TouchPhase::Ended, spare_[k].at);
    engine_.Get<eng::EventSystem>().PointerUp(spare_[k].at, finger);
    spare_[k].down = false;
}

bool Autopilot::Slide(std::string_view label, float share) {
    eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    eng::Slider* s = ui.FindSlider(label);
    if (!s) return false;
    const eng::Vec4 r = eng::ComputeUIRect(*s->object(), ui.screenSize).rect;
    const eng::Vec2 at(r.x + r.z * std::clamp(share, 0.f, 1.f), r.y + r.w * 0.5f);
    if (r.z < 1.f || r.w < 1.f || ui.HitTest(at) != s) return false;
    NotePressed(*s);
    // A drag is a touch that goes down on the track and lifts where it is.
    eng::InputSystem& input = engine_.Get<eng::InputSystem>();
    input.InjectTouch(kTapFinger, eng::TouchPhase::Began, at);
    ui.PointerDown(at, kTapFinger);
    ui.PointerUp(at, kTapFinger);
    input.InjectTouch(kTapFinger, eng::TouchPhase::Ended, at);
    ++taps_;
    eng::Log::Info("Autopilot slid " + std::string(label));
    return true;
}

void Autopilot::SuspendedFrame(float) {
    if (!engaged_) return;
    // Whatever the fingers held is let go: the advert took the screen.
    if (fingerDown_) {
        engine_.Get<eng::InputSystem>().InjectTouch(kTapFinger, eng::TouchPhase::Ended, fingerAt_);
        fingerDown_ = false;
    }
    Hold(Steer::None);
    for (int k = 0; k < kSpareFingers; ++k) LetGo(kFirstSpareFinger + k);
    const double now = eng::Time::unscaledTime;
    if (now < nextThought_) return;
    nextThought_ = now + kAdvertPatience;
    if (engine_.Get<eng::AdSdk>().Activate(eng::AdOverlay::kCloseLabel))
        eng::Log::Info(std::string(kTappedPrefix) + eng::AdOverlay::kCloseLabel);
}

void Autopilot::BeginFrame() {
    if (!engaged_) return;
    eng::InputSystem& input = engine_.Get<eng::InputSystem>();
    eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    if (fingerDown_) {
        // The click lands now, and is logged once its handler has run.
        input.InjectTouch(kTapFinger, eng::TouchPhase::Ended, fingerAt_);
        eng::Behaviour* held = ui.held(kTapFinger);
        std::string label;
        if (auto* b = dynamic_cast<eng::Button*>(held); b && !b->onClick.empty()) label = b->onClick.front().label;
        ui.PointerUp(fingerAt_, kTapFinger);
        fingerDown_ = false;
        if (!label.empty()) eng::Log::Info(kTappedPrefix + label);
    }
    const double now = eng::Time::unscaledTime;
    Drive(now);
    if (now >= nextThought_) {
        nextThought_ = now + Uniform(kThinkMin, kThinkMax);
        if (!mind_ || !mind_->Think(now)) Think(now);
    }
}

void Autopilot::Think(double now) {
    const bool impatient = now - lastRunStart_ > kGaragePatienceSeconds;
    weights_.clear();
    float total = kWaitWeight;
    eng::Vec2 at;
    const std::vector<Habit>& habits = Habits();
    for (const Habit& h : habits) {
        float w = Reachable(h.label, at) ? h.weight : 0.f;
        if (w > 0.f && impatient && std::find(kWayHome.begin(), kWayHome.end(), h.label) != kWayHome.end()) w *= 50.f;
        weights_.push_back(w);
        total += w;
    }
    double pick = Uniform(0.0, total);
    for (std::size_t i = 0; i < habits.size(); ++i) {
        if (pick < weights_[i]) {
            if (Tap(habits[i].label)) nextThought_ = now + Uniform(kAfterTapMin, kAfterTapMax);
            if (impatient && habits[i].label == kWayHome.back()) lastRunStart_ = now;  // given another minute
            return;
        }
        pick -= weights_[i];
    }
}

void Autopilot::Drive(double now) {
    if (now < nextSteer_) return;
    nextSteer_ = now + kSteerEvery;
    Look(engine_.world(), view_);
    if (!view_.hasCar || eng::Time::timeScale <= 0.f) {
        Hold(Steer::None);
        return;
    }
    if (now >= nextWobble_) {
        nextWobble_ = now + kWobbleEvery;
        wobble_ = static_cast<float>(Uniform(-1.0, 1.0));
    }
    const DriveAim aim = mind_ ? mind_->aim() : DriveAim::Gems;
    line_ = aim == DriveAim::IntoTraffic ? ChooseCrashLine(view_)
            : aim == DriveAim::OffRoad   ? kLines.back() + kOffRoadBeyond
                                         : ChooseLine(view_, wobble_);
    const float off = line_ - view_.carX;
    Hold(off > kOnLine ? Steer::Right : off < -kOnLine ? Steer::Left : Steer::None);
}

void Autopilot::Hold(Steer s) {
    eng::Vec2 at;
    const bool buttons = heldButton_ || Reachable(kSteerLeft, at) || Reachable(kSteerRight, at);
    SteerWithButtons(buttons ? s : Steer::None);
    SteerWithKeys(buttons ? Steer::None : s);
}

void Autopilot::SteerWithButtons(Steer s) {
    eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    eng::InputSystem& input = engine_.Get<eng::InputSystem>();
    // The button may have gone with its screen, which let go of the finger already.
    if (heldButton_ && ui.held(kSteerFinger) != heldButton_) {
        heldButton_ = nullptr;
        held_ = Steer::None;
    }
    if (s == held_) return;
    if (heldButton_) {
        input.InjectTouch(kSteerFinger, eng::TouchPhase::Ended, heldAt_);
        ui.PointerUp(heldAt_, kSteerFinger);
        heldButton_ = nullptr;
    }
    held_ = Steer::None;
    if (s == Steer::None) return;
    eng::Button* b = Reachable(s == Steer::Left ? kSteerLeft : kSteerRight, heldAt_);
    if (!b) return;
    NotePressed(*b);
    input.InjectTouch(kSteerFinger, eng::TouchPhase::Began, heldAt_);
    ui.PointerDown(heldAt_, kSteerFinger);
    heldButton_ = b;
    held_ = s;
}

void Autopilot::SteerWithKeys(Steer s) {
    eng::InputSystem& input = engine_.Get<eng::InputSystem>();
    if (eng::Input::motionSensorFound()) {
        // A phone: tilt it the way to go, a little, and hold it level otherwise.
        const float x = s == Steer::Right ? 0.3f : s == Steer::Left ? -0.3f : 0.f;
        input.InjectAccelerometer({x, 0.f, -std::sqrt(1.f - x * x)});
        return;
    }
    if (!keysHeld_ && s == Steer::None) return;
    input.InjectKey(eng::KeyCode::LeftArrow, s == Steer::Left);
    input.InjectKey(eng::KeyCode::RightArrow, s == Steer::Right);
    keysHeld_ = s != Steer::None;
}

}  // namespace autopilot
