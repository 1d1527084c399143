#pragma once
// Box volumes for trigger detection. A trigger reports bodies (non-trigger colliders) entering
// and leaving it: after each fixed step's FixedUpdates the physics service compares overlaps
// with the previous step and calls OnTriggerEnter / OnTriggerExit on every behaviour of the
// trigger's object, passing the body's collider (so its object's tag can be read).
// Only live colliders (active object, enabled component) take part.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace eng {

class Collider : public Behaviour {
public:
    Vec3 center{0.f};  // in the object's local space
    Vec3 size{1.f};    // full extents, local space (scaled by the transform)
    bool isTrigger = false;

    void OnEnable() override;
    void OnDisable() override;
    void Inspect(Inspector& out) const override;

    SceneObject* gameObject() const { return object(); }
};

}  // namespace eng
