/*
 * Moves and scales a UI card by its age: OnEnable restarts the age and Update advances it.
 */
#include "run/ShrinkInto.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void ShrinkInto::OnEnable() {
    if (!rect) return;
    // Taken on the first show only, since later shows find the card where it last ended.
    if (!placed_) {
        from_ = rect->anchoredPosition;
        placed_ = true;
    }
    age_ = 0.f;
    Apply();
}

void ShrinkInto::Update() {
    age_ += eng::Time::deltaTime;
    Apply();
}

void ShrinkInto::Apply() {
    if (!rect) return;
    // With a hold of 1 and a shrink of 2, age 2 gives 0.5.
    float k = shrinkSeconds > 0.f ? (age_ - holdSeconds) / shrinkSeconds : (age_ >= holdSeconds ? 1.f : 0.f);
    k = std::clamp(k, 0.f, 1.f);
    k = k * k * (3.f - 2.f * k);  // eased at both ends
    rect->anchoredPosition = from_ + (toPosition - from_) * k;
    const eng::Vec2 s = eng::Vec2(1.f) + (toScale - eng::Vec2(1.f)) * k;
    transform()->localScale = eng::Vec3(s.x, s.y, 1.f);
}

void ShrinkInto::Inspect(eng::Inspector& out) const { out.Field("age", age_); }
