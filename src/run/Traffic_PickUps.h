#pragma once
// On a pick-up zone of a road patch: the player car entering it, and every time it leaves it
// after that, spawns the pick-up effect (a bonus text).
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"
#include "platform/core/Wiring.h"

class Traffic_PickUps : public eng::Behaviour {
public:
    // Height above the zone's spot at which the effect appears.
    static constexpr float kEffectHeight = 10.f;

    const eng::Template* Effect = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(Effect, "Effect"); }
    bool enterInTrigger = false;

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void Inspect(eng::Inspector& out) const override;

private:
    void Effect_PickUp();
};
