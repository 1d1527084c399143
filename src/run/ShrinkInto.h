#pragma once
// On a UI card: each time it shows, it holds where it was laid out, then shrinks and slides
// into a spot of the HUD (the mission card into the mission bar), so the eye follows it there.
// Game time: a paused run holds it.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ui/UI.h"
#include "platform/core/Wiring.h"

class ShrinkInto : public eng::Behaviour {
public:
    eng::RectTransform* rect = nullptr;  // on the same object
    void CheckWiring(eng::Wiring& w) const override { w.Need(rect, "rect"); }
    float holdSeconds = 0.f;
    float shrinkSeconds = 0.f;
    eng::Vec2 toPosition{0.f};  // anchored position at the end, in the card's own anchors
    eng::Vec2 toScale{1.f};

    void OnEnable() override;
    void Update() override;
    void Inspect(eng::Inspector& out) const override;

private:
    void Apply();
    bool placed_ = false;
    eng::Vec2 from_{0.f};
    float age_ = 0.f;
};
