/*
 * Pop and Update set the age, and Apply works out size and alpha from it each time.
 */
#include "run/PopUpText.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void PopUpText::Pop() {
    ++pops_;
    age_ = 0.f;
    object()->SetActive(true);
    Apply();
}

void PopUpText::Update() {
    age_ += eng::Time::deltaTime;
    if (age_ >= seconds) {
        object()->SetActive(false);
        return;
    }
    Apply();
}

void PopUpText::Apply() {
    // With popScale 1.5 and popSeconds 0.2, an age of 0.1 gives a scale of 1.25.
    const float grow = popSeconds > 0.f ? std::min(age_ / popSeconds, 1.f) : 1.f;
    transform()->localScale = eng::Vec3(popScale + (1.f - popScale) * grow);
    if (!look) return;
    // With seconds 2 and fadeSeconds 0.5 the fade starts at 1.5, and an age of 1.75 gives half
    // alpha.
    const float fadeFrom = seconds - fadeSeconds;
    look->color.a = fadeSeconds > 0.f && age_ > fadeFrom ? std::max(0.f, 1.f - (age_ - fadeFrom) / fadeSeconds) : 1.f;
}

void PopUpText::Inspect(eng::Inspector& out) const {
    out.Field("age", age_);
    out.Field("pops", pops_);
}
