#pragma once
// The off-road warning's timer: fills its gauge over five seconds while the warning shows and
// fails the run when the car is still off the road after that.
#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"
#include "platform/ui/UI.h"

class CarController;

class OffLimitCheck : public eng::Behaviour {
public:
    static constexpr float kGraceSeconds = 5.f;

    CarController* carSrc = nullptr;
    eng::Image* img = nullptr;
    float limit = 0.f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Inspect(eng::Inspector& out) const override;
    void CheckWiring(eng::Wiring& w) const override {
        w.Need(carSrc, "carSrc");
        w.Need(img, "img");
    }

private:
    void ResetTimer();
};
