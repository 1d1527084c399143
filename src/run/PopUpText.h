#pragma once
// A short call-out on the game panel ("CLOSE PASS"): each Pop shows it again from the start; it
// springs in from a larger size, holds, fades out and hides itself. Game time, so a pause holds
// it on the screen.
#include "platform/core/Behaviour.h"
#include "platform/ui/UI.h"
#include "platform/core/Wiring.h"

class PopUpText : public eng::Behaviour {
public:
    eng::Graphic* look = nullptr;  // on the same object
    void CheckWiring(eng::Wiring& w) const override { w.Need(look, "look"); }
    float seconds = 0.f;           // on screen this long
    float popSeconds = 0.f;        // the spring in from popScale to full size
    float popScale = 1.f;
    float fadeSeconds = 0.f;       // the last part of its time, fading out

    void Pop();
    int pops() const { return pops_; }

    void Update() override;
    void Inspect(eng::Inspector& out) const override;

private:
    void Apply();
    float age_ = 0.f;
    int pops_ = 0;
};
