#pragma once
// A small piece of show that drifts up, turns and fades out while it is shown, and can take
// itself away after a while: the floating gem of a close pass, a pick-up's "+1", a bonus
// number. It runs on game time, so it stands still while the run is paused.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"

class RiseAndFade : public eng::Behaviour {
public:
    float riseSpeed = 0.f;    // units per second, up
    float driftSpeed = 0.f;   // units per second along the local x axis
    float spinSpeed = 0.f;    // degrees per second about the local vertical axis
    float fadeSeconds = 0.f;  // alpha falls from full to 0 over this long; 0: no fade
    float fadeDelay = 0.f;    // seconds at full strength after each showing, before the fade
    float lifeSeconds = 0.f;  // the object is retired this long after its first frame; 0: kept
    // Stays where it was shown (rising from there) instead of riding with its parent: a gem's
    // "+1" hangs over the spot it was taken at while the road streams on under it.
    bool holdInWorld = false;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnRespawn() override;
    void Update() override;
    void LateUpdate() override;
    void Inspect(eng::Inspector& out) const override;

private:
    void ApplyAlpha(float share);
    void RetireLater();

    std::vector<eng::MeshRenderer*> renderers_;
    std::vector<float> baseAlpha_;
    float age_ = 0.f;
    eng::Vec3 anchor_{0.f};  // world place when shown (holdInWorld)
};
