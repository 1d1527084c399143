#pragma once
// On each of a traffic car's three triggers. The player car entering the hit trigger costs
// armour and switches all three triggers of that car off until it is dealt back to the far end;
// entering a pass trigger is a close pass, marked by a floating gem.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Template.h"
#include "platform/core/Wiring.h"

class Level_Runner;

class HurdleDetector : public eng::Behaviour {
public:
    bool isHurdle = false;
    eng::Handle<Level_Runner> lr;
    const eng::Template* floatingGem = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(floatingGem, "floatingGem"); }

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void Inspect(eng::Inspector& out) const override;
};
