#pragma once
// The one seedable random source (--seed). Integers exclude the upper bound, reals include both.
#include <cstdint>

namespace eng {

struct Random {
    static void Seed(std::uint64_t seed);
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    static float value();
};

}  // namespace eng
