#pragma once
// On a gem pick-up beside its PowerUpController: once the player car has driven through it, the
// gem itself is no longer drawn (the "+1" label and the trigger stay as they are), and it is
// drawn again once it has gone by behind the camera, so the patch offers it anew when the
// conveyor deals it back to the far end.
#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"
#include "platform/core/Wiring.h"

class CollectedGem : public eng::Behaviour {
public:
    eng::MeshRenderer* look = nullptr;  // the gem's own renderer
    void CheckWiring(eng::Wiring& w) const override { w.Need(look, "look"); }
    float showAgainBehindZ = 0.f;       // world z below which a collected gem shows again

    bool collected() const { return collected_; }

    void OnTriggerEnter(eng::Collider& other) override;
    void LateUpdate() override;
    void Inspect(eng::Inspector& out) const override;

private:
    bool collected_ = false;
};
