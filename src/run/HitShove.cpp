#include "run/HitShove.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void HitShove::Shove(float fromX) {
    const float x = transform()->position().x;
    // Dead centre: away from the middle of the road, where the room is.
    const float away = x != fromX ? x - fromX : x;
    dir_ = away < 0.f ? -1.f : 1.f;
    left_ = seconds;
}

void HitShove::Update() {
    if (left_ <= 0.f || seconds <= 0.f) return;
    const float dt = std::min(eng::Time::deltaTime, left_);
    const float share = left_ / seconds;  // linear fall-off: the knock, then a slide to rest
    left_ -= dt;
    eng::Vec3 p = transform()->position();
    p.x += dir_ * speed * share * dt;
    transform()->SetPosition(p);
}

void HitShove::Inspect(eng::Inspector& out) const {
    out.Field("shoving", shoving());
}
