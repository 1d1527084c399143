#pragma once
// The wind effect of a run: speed streaks that rush past the car and wrap round to the far end
// of their stretch. Uses the frame time, so it stands still while the run is frozen.
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

class WindStreaks : public eng::Behaviour {
public:
    float speed = 0.f;   // units per second toward -z
    float length = 0.f;  // the stretch, from -length/2 to +length/2 along z
    // The streaks keep their place beside this (the player car) as it slides across the road,
    // so none ever passes through a camera: one that did would smear across the whole view.
    eng::Transform* follow = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(follow, "follow"); }

    void Update() override;
};
