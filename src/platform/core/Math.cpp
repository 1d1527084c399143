/*
 * Converts hue, saturation and value to RGB, and rotations between Euler degrees and quaternions,
 * both directions using the order Ry * Rx * Rz.
 */
#include "platform/core/Math.h"

#include <cmath>

namespace eng {

Color Color::HSV(float h, float s, float v) {
    // Keeps only the fraction, so hue wraps: 1.25 reads as 0.25, and -0.25 as 0.75.
    h = h - std::floor(h);
    float c = v * s;
    float hp = h * 6.f;
    float x = c * (1.f - std::fabs(std::fmod(hp, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    if (hp < 1) { r = c; g = x; }
    else if (hp < 2) { r = x; g = c; }
    else if (hp < 3) { g = c; b = x; }
    else if (hp < 4) { g = x; b = c; }
    else if (hp < 5) { r = x; b = c; }
    else { r = c; b = x; }
    float m = v - c;
    return {r + m, g + m, b + m, 1.f};
}

Quat EulerToQuat(Vec3 e) {
    Vec3 r = glm::radians(e);
    Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 QuatToEuler(Quat q) {
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin gives NaN.
    sx = std::fmax(-1.f, std::fmin(1.f, sx));
    float x = std::asin(sx);
    float y, z;
    // Near a pitch of 90 degrees either way, both atan2 pairs shrink towards zero and no longer
    // separate yaw from roll.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return glm::degrees(Vec3(x, y, z));
}

}  // namespace eng
