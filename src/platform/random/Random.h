#pragma once
// The one seedable random source (--seed). Integers exclude the upper bound, reals include both.
// The engine seeds it when it starts, from --seed or from the system's entropy.
#include <cstdint>

namespace eng {

struct Random {
    static void Seed(std::uint64_t seed);
    // A seed drawn from the system's entropy: what an unseeded run uses.
    static std::uint64_t EntropySeed();
    // The seed the source was last given (log it and a run can be repeated).
    static std::uint64_t seed();
    // Uniform in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    // Uniform in [0, 1].
    static float value();

    // Where the sequence stands: put back, it goes on exactly as it went from here, so a
    // recorded stretch of play can be played again draw for draw.
    struct State {
        std::uint64_t words[4] = {};
        std::uint64_t seed = 0;
        bool operator==(const State&) const = default;
    };
    static State Save();
    static void Restore(const State& state);
};

}  // namespace eng
