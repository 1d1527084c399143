#pragma once
// On a traffic car: a hit knocks it aside, away from the player car, so the two part at once
// instead of one driving through the other. The shove dies away over its time; the car keeps
// its new lane until it comes round again (recycling places it afresh). Game time: a paused
// run holds the shove where it is.
#include "platform/core/Behaviour.h"

class HitShove : public eng::Behaviour {
public:
    float speed = 0.f;    // sideways units per second at the moment of the hit
    float seconds = 0.f;  // the shove falls to nothing over this long

    // Knocks the car away from a body at world x `fromX`.
    void Shove(float fromX);
    bool shoving() const { return left_ > 0.f; }

    void Update() override;
    void Inspect(eng::Inspector& out) const override;

private:
    float dir_ = 1.f;
    float left_ = 0.f;
};
