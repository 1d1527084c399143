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
#include <string_view>
#include <vector>

#include "autopilot/RoadEyes.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {
class Button;
}

namespace autopilot {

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

private:
    enum class Steer { None, Left, Right };

    void Think(double now);
    bool Tap(std::string_view label);
    void Drive(double now);
    void Hold(Steer s);
    void SteerWithButtons(Steer s);
    void SteerWithKeys(Steer s);
    // The usable button bound to `label` and its centre on screen, when a finger can reach it.
    eng::Button* Reachable(std::string_view label, eng::Vec2& centre) const;
    double Uniform(double lo, double hi);

    eng::Engine& engine_;
    bool engaged_ = false;
    std::mt19937_64 random_;
    RoadView view_;
    std::vector<float> weights_;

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
};

}  // namespace autopilot
