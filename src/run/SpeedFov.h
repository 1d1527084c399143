#pragma once
// Beside the run controller: the cameras' field of view opens a few degrees at the road's
// speed and closes under the brake and the power-ups, eased so it never jumps. Each camera
// keeps the angle it was set up with as its base.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"
#include "platform/core/Wiring.h"

class GameController;

class SpeedFov : public eng::Behaviour {
public:
    GameController* run = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(run, "run"); }
    float widenDegrees = 0.f;   // added at the normal speed, in step with the speed's share
    float brakeDegrees = 0.f;   // taken away while the brake is held
    float maxShare = 1.f;       // the speed's share counted at most
    float easeSeconds = 0.f;    // time constant of the easing

    float offset() const { return offset_; }

    void Start() override;
    void Update() override;
    void Inspect(eng::Inspector& out) const override;

private:
    std::vector<eng::VirtualCamera*> cams_;
    std::vector<float> bases_;
    float offset_ = 0.f;
};
