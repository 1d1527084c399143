#pragma once
// The autopilot (`--autopilot`): a seeded player that plays the game for demos, the soak and
// the browser test. It has what a person has and nothing more: a finger that taps the controls
// it can see (only where nothing covers them), a finger that holds the steering buttons (or
// the arrow keys, or the phone's tilt, in tilt mode), the advert's close control, and eyes on
// the road (where the car, the gems and the traffic are). It never calls the game.
//
// It accepts the gates, starts runs from the garage (now and then looking round the garage
// first), steers for gems and away from traffic, and leaves the win or fail screen for the
// garage or the next run. Each tap is logged, after the tap has been handled, as
// "Autopilot tapped LABEL".
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "autopilot/RoadEyes.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {
class Behaviour;
class Button;
}

namespace autopilot {

// How the car is driven: for gems round the traffic (a player), or on purpose into the traffic
// or off the road (the explorer, to see a run fail both ways).
enum class DriveAim { Gems, IntoTraffic, OffRoad };

// A player with a purpose of its own (the explorer): it is asked first at every look at the
// screen, and decides how the car is driven; what it leaves, the habits do.
class Mind {
public:
    virtual ~Mind() = default;
    // True when it acted, or chose to wait, this time.
    virtual bool Think(double now) = 0;
    virtual DriveAim aim() const = 0;
};

class Autopilot : public eng::Service {
public:
    static constexpr const char* kTappedPrefix = "Autopilot tapped ";

    explicit Autopilot(eng::Engine& engine);

    // Takes the controls from the next frame on.
    void Engage(std::uint64_t seed);
    bool engaged() const { return engaged_; }

    void BeginFrame() override;
    void SuspendedFrame(float realSeconds) override;

    int taps() const { return taps_; }
    int runsStarted() const { return runsStarted_; }

    void SetMind(Mind* mind) { mind_ = mind; }
    // The hands a mind plays with: a tap (lands next frame, as a finger lifts), a finger of its
    // own kept down on a control until let go, and a slider dragged to a share of its track.
    // Each is false when no finger can reach the control now.
    bool Tap(std::string_view label);
    bool PressAndHold(int finger, std::string_view label);
    void LetGo(int finger);
    bool Slide(std::string_view label, float share);
    // The usable button bound to `label` and its centre on screen, when a finger can reach it.
    eng::Button* Reachable(std::string_view label, eng::Vec2& centre) const;
    double Uniform(double lo, double hi);
    // The next look at the screen comes this soon (a mind that taps twice in quick order).
    void ThinkAgainIn(double seconds);
    // The fingers a mind may hold controls with (the tapping and steering ones are the hands').
    static constexpr int kFirstSpareFinger = 2;
    static constexpr int kSpareFingers = 2;

    // A control's name for coverage: its first click binding, else its first press binding
    // (a held button), else a slider's; empty for none.
    static std::string_view ControlName(const eng::Behaviour& control);
    // Every control a finger of the autopilot pressed, held or dragged, by ControlName.
    const std::set<std::string>& pressed() const { return pressed_; }

private:
    enum class Steer { None, Left, Right };

    void Think(double now);
    void Drive(double now);
    void Hold(Steer s);
    void SteerWithButtons(Steer s);
    void SteerWithKeys(Steer s);

    eng::Engine& engine_;
    Mind* mind_ = nullptr;
    struct SpareFinger {
        bool down = false;
        eng::Vec2 at{0.f};
    };
    SpareFinger spare_[kSpareFingers];
    bool engaged_ = false;
    std::mt19937_64 random_;
    RoadView view_;
    std::vector<float> weights_;
    mutable std::vector<eng::Behaviour*> controls_;  // scratch for Reachable

    double nextThought_ = 0.0;
    double nextSteer_ = 0.0;
    double nextWobble_ = 0.0;
    double lastRunStart_ = 0.0;
    float wobble_ = 0.f;
    float line_ = 0.f;

    // The tapping finger lifts one frame after it touched.
    bool fingerDown_ = false;
    eng::Vec2 fingerAt_{0.f};
    // The steering finger (or key) and what it holds.
    Steer held_ = Steer::None;
    eng::Button* heldButton_ = nullptr;
    eng::Vec2 heldAt_{0.f};
    bool keysHeld_ = false;

    int taps_ = 0;
    int runsStarted_ = 0;
    std::set<std::string> pressed_;
    void NotePressed(const eng::Behaviour& control);
};

}  // namespace autopilot
