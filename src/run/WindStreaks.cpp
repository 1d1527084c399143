/*
 * Slides the child streaks toward -z each frame, lined up in x with the followed transform.
 */
#include "run/WindStreaks.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

void WindStreaks::Update() {
    if (follow) transform()->localPosition.x = follow->position().x;
    // With a zero length the wrap loop below would never end.
    if (length <= 0.f) return;
    const float half = length * 0.5f;
    const float step = speed * eng::Time::deltaTime;
    for (eng::Transform* t : transform()->children()) {
        float z = t->localPosition.z - step;
        while (z < -half) z += length;
        t->localPosition.z = z;
    }
}
