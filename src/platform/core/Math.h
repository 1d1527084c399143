#pragma once
// The engine's math vocabulary: glm vectors and quaternions, and a plain RGBA colour.
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
    // Hue, saturation and value in 0..1, alpha 1.
    static Color HSV(float h, float s, float v);

    bool operator==(const Color&) const = default;
};

// Euler angles in degrees, applied about Z, then X, then Y (yaw last), the order the scene
// editor's numbers are written in.
Quat EulerToQuat(Vec3 eulerDegrees);
Vec3 QuatToEuler(Quat q);

// a + b held at the int range's ends instead of wrapping round: a counter kept for years
// stops at its largest value rather than turning negative.
constexpr int AddSaturated(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// a × b held at the int range's ends in the same way.
constexpr int MulSaturated(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace eng
