/*
 * Hides the gem when the player enters its trigger and remembers that in collected_. Only the
 * renderer is switched off, as LateUpdate must keep running to bring it back.
 */
#include "run/CollectedGem.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "run/RunTags.h"

void CollectedGem::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag(run_tags::kPlayer)) return;
    collected_ = true;
    if (look) look->SetEnabled(false);
}

void CollectedGem::LateUpdate() {
    if (!collected_ || transform()->position().z >= showAgainBehindZ) return;
    collected_ = false;
    if (look) look->SetEnabled(true);
}

void CollectedGem::Inspect(eng::Inspector& out) const { out.Field("collected", collected_); }
