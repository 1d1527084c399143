#pragma once
// A small piece of show that drifts up, turns and fades out while it is shown, and can take
// itself away after a while: the floating gem of a close pass, a pick-up's "+1", a bonus
// number. It runs on game time, so it stands still while the run is paused.
#include <array>
#include <cstddef>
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
    struct Part {
        eng::MeshRenderer* renderer;
        float baseAlpha;
    };
    // Room for the parts of every effect the game shows, kept inside the behaviour: a pooled
    // copy first shown in the middle of a run gathers them without touching the heap.
    static constexpr std::size_t kInlineParts = 32;

    void ApplyAlpha(float share);
    void RetireLater();
    void Gather(eng::SceneObject& obj);
    Part& PartAt(std::size_t i) { return i < kInlineParts ? inline_[i] : more_[i - kInlineParts]; }

    std::array<Part, kInlineParts> inline_{};
    std::vector<Part> more_;  // parts past the inline room
    std::size_t partCount_ = 0;
    float age_ = 0.f;
    eng::Vec3 anchor_{0.f};  // world place when shown (holdInWorld)
};
