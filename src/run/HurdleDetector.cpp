/*
 * Turns the player's entry into this trigger into a hit or a pass, chosen at start by the object's
 * own tag. GameController hears of either first; then a pass spawns its gem, while a hit shoves
 * the parent car aside.
 */
#include "run/HurdleDetector.h"

#include "platform/core/SceneObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/GameController.h"
#include "run/HitShove.h"
#include "run/Level_Runner.h"
#include "run/RunTags.h"

void HurdleDetector::Start() {
    eng::SceneObject* parent = object()->parentObject();
    lr = parent ? parent->GetComponent<Level_Runner>() : nullptr;
    // With neither tag, isHurdle keeps the value it already had.
    if (object()->CompareTag(run_tags::kHurdle)) {
        isHurdle = true;
    } else if (object()->CompareTag(run_tags::kPass)) {
        isHurdle = false;
    }
}

void HurdleDetector::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag(run_tags::kPlayer)) return;
    // Once the run has ended this call returns at once, yet the gem or shove below still follows.
    if (GameController::ins) GameController::ins->UpdateHurdleUI(isHurdle);
    if (!isHurdle) {
        // The template places the gem itself; it belongs to no traffic car, so it stays where
        // the pass happened while the car goes on.
        if (floatingGem) eng::Engine::Current().Get<eng::ObjectPool>().Spawn(*floatingGem);
        return;
    }
    if (lr) lr->UpdateColliders(false, 1);
    if (eng::SceneObject* car = object()->parentObject())
        if (HitShove* shove = car->GetComponent<HitShove>()) shove->Shove(other.transform()->position().x);
}

void HurdleDetector::Inspect(eng::Inspector& out) const { out.Field("isHurdle", isHurdle); }
