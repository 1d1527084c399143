#include <cmath>

#include "platform/render/Render.h"

namespace eng {

// A critically damped spring (Game Programming Gems 4, "Critically Damped Ease-In/Ease-Out
// Smoothing"), stepped exactly except that exp(-x) is replaced by a cheap rational fit (within
// 0.1 % for steps up to half the smoothing time). The result is clamped so that it never passes
// the target.
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    if (!(deltaTime > 0.f)) return current;
    smoothTime = std::fmax(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);

    Vec3 change = current - target;
    const Vec3 goal = target;
    // Limiting the distance the spring may pull over limits its speed to about maxSpeed.
    if (maxSpeed >= 0.f && std::isfinite(maxSpeed)) {
        const float maxChange = maxSpeed * smoothTime;
        const float len = glm::length(change);
        if (len > maxChange && len > 0.f) change *= maxChange / len;
    }
    target = current - change;

    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = target + (change + temp) * decay;

    // Past the goal: stop on it.
    if (glm::dot(goal - current, output - goal) > 0.f) {
        output = goal;
        velocity = Vec3(0.f);
    }
    return output;
}

}  // namespace eng
