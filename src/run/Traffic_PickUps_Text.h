#pragma once
// On the bonus text of a pick-up effect: each copy adds a random bonus of 2 to 5 gems to the
// run once, shows the number on its child 1, and takes its effect away after one second.
#include "platform/core/Behaviour.h"

class Traffic_PickUps_Text : public eng::Behaviour {
public:
    static constexpr int kMinBonus = 2;
    static constexpr int kMaxBonus = 5;
    static constexpr float kLifeSeconds = 1.f;

    bool once = false;

    void OnEnable() override;
    // A kept effect shown again is a new pick-up: it adds its bonus again.
    void OnRespawn() override { once = false; }
    void Inspect(eng::Inspector& out) const override;

private:
    void Destroy_Object();
};
