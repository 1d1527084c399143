#pragma once
// Box volumes for trigger detection. A trigger reports bodies (non-trigger colliders) entering
// and leaving it: after each fixed step's FixedUpdates the physics service compares overlaps
// with the previous step and calls OnTriggerEnter / OnTriggerExit on every live behaviour of
// the trigger's object, passing the body's collider (so its object's tag can be read).
// Only live colliders (active object, enabled component) take part; one that is hidden,
// disabled or destroyed forgets its overlaps without an exit, so showing it again over the
// same body reports a fresh enter.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

// A box in world space: centre, three unit axes and the half extent along each.
struct OrientedBox {
    Vec3 center{0.f};
    Vec3 axis[3] = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 half{0.5f};
};

// Separating-axis test; boxes that only touch count as overlapping.
bool BoxesOverlap(const OrientedBox& a, const OrientedBox& b);

class Collider : public Behaviour {
public:
    Vec3 center{0.f};  // in the object's local space
    Vec3 size{1.f};    // full extents, local space (scaled by the transform)
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;

    SceneObject* gameObject() const { return object(); }

    // The box as placed by the transform now (computed afresh; the physics step caches its own).
    OrientedBox WorldBox() const;

private:
    friend class Physics;
    // Brings box_ and the axis-aligned bounds up to date, recomputing only what changed.
    void RefreshBox();
    // Laid out for the step: what every step reads comes first and close together; the
    // matrices, needed only when something turned, come last.
    std::uint32_t serial_ = 0;  // registration order, for a stable event order
    int chainDepth_ = -1;       // -1: nothing cached
    Vec3 aabbMin_{0.f}, aabbMax_{0.f};
    Vec3 cachedCenter_{0.f}, cachedSize_{0.f};
    Vec3 turnedCenter_{0.f};  // the local centre turned and scaled into world axes
    Vec3 extent_{0.f};        // half size of the axis-aligned bounds
    OrientedBox box_;
    // A small copy of the transform chain the cached box was computed from, so that a step
    // only recomputes boxes whose object (or an ancestor) moved, turned or scaled.
    static constexpr int kChainCache = 6;
    struct ChainLink {
        const Transform* t = nullptr;
        Vec3 position{0.f}, euler{0.f}, scale{1.f};
    };
    struct ChainFrame {
        glm::mat3 rotScale{1.f};  // rotation × scale of this level
        glm::mat3 above{1.f};     // rotation × scale of every level above it, composed
    };
    ChainLink chain_[kChainCache];
    int slot_ = -1;  // index in the physics service's list while registered
    ChainFrame frames_[kChainCache];
};

}  // namespace eng
