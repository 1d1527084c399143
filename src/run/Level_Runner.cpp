#include "run/Level_Runner.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "run/Level_Generator.h"

namespace {
// A hurdle's speed varies by a whole number of units per second on top of the track speed, drawn
// anew each frame, so cars in the traffic chain creep apart or together.
constexpr int kHurdleSpeedJitter = 5;  // 0..4
}  // namespace

void Level_Runner::Start() {
    if (isHudle) UpdateColliders(true, 0);
    if (lvlGen) dir = lvlGen->moveDirection;
}

void Level_Runner::Update() {
    // A piece that no generator owns (a template dropped into a scene by hand) stays put.
    if (!lvlGen) return;
    float speed = lvlGen->moveSpeed;
    if (isHudle) {
        int k = eng::Random::Range(0, kHurdleSpeedJitter);
        spOffset = -(lvlGen->moveSpeed + static_cast<float>(k));
        speed = spOffset;
    }
    transform()->Translate(dir * speed * eng::Time::deltaTime, eng::Space::Self);
}

void Level_Runner::LateUpdate() {
    if (!lvlGen) return;
    float z = transform()->position().z;
    if (isHudle) {
        if (z < -lvlGen->hurdleDestroy_Offset) {
            lvlGen->DestroyHurdle(this);
            UpdateColliders(true, 0);
        }
    } else if (z < -lvlGen->patchDestroy_Offset) {
        lvlGen->DestroyPatch(this);
    }
}

void Level_Runner::UpdateColliders(bool isActive, int pHit) {
    if (!hurdlePass1) {
        hurdlePass1 = object()->child(0);
        hurdlePass2 = object()->child(1);
        hurdle = object()->child(2);
    }
    // A template without its trigger children simply has nothing to switch.
    if (hurdlePass1) hurdlePass1->SetActive(isActive);
    if (hurdlePass2) hurdlePass2->SetActive(isActive);
    if (hurdle) hurdle->SetActive(pHit != 1);
}

void Level_Runner::Inspect(eng::Inspector& out) const {
    out.Field("isHudle", isHudle);
    out.Field("spOffset", spOffset);
}
