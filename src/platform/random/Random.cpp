#include "platform/random/Random.h"

#include <random>

namespace eng {
namespace {

// xoshiro256** seeded through splitmix64: small, fast, and the same sequence on every
// compiler and standard library, which std::uniform_*_distribution does not promise.
struct Generator {
    std::uint64_t s[4] = {};
    std::uint64_t seed = 0;

    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    void Seed(std::uint64_t value) {
        seed = value;
        std::uint64_t x = value;
        // SplitMix advances x on each call, so the four words differ and cannot all be zero, a
        // state Next would never leave.
        for (auto& w : s) w = SplitMix(x);
    }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(s[1] * 5, 7) * 9;
        const std::uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 45);
        return result;
    }
    // Uniform in [0, bound) without modulo bias (Lemire's multiply-and-reject).
    std::uint64_t Below(std::uint64_t bound) {
        // bound must be below 2^32: the product then fits in 64 bits, and its upper half is the
        // result.
        std::uint64_t x = Next() >> 32;
        std::uint64_t m = x * bound;
        std::uint32_t low = static_cast<std::uint32_t>(m);
        if (low < bound) {
            // This is 2^32 mod bound, computed in 32 bits. For bound 6 it is 4, so a low half
            // under 4 is redrawn, leaving each result equally likely.
            std::uint32_t threshold = static_cast<std::uint32_t>(-static_cast<std::uint32_t>(bound)) %
                                      static_cast<std::uint32_t>(bound);
            while (low < threshold) {
                x = Next() >> 32;
                m = x * bound;
                low = static_cast<std::uint32_t>(m);
            }
        }
        return m >> 32;
    }
};

Generator& gen() {
    static Generator g = [] {
        Generator init;
        init.Seed(Random::EntropySeed());
        return init;
    }();
    return g;
}

// 2^24 steps cover every float in [0, 1] that a 24-bit mantissa spaces evenly; drawing from
// 2^24 + 1 values makes both ends reachable.
constexpr std::uint64_t kUnitSteps = 1u << 24;

}  // namespace

void Random::Seed(std::uint64_t seed) { gen().Seed(seed); }

std::uint64_t Random::EntropySeed() {
    std::random_device rd;
    return (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
}

std::uint64_t Random::seed() { return gen().seed; }

Random::State Random::Save() {
    State out;
    for (int i = 0; i < 4; ++i) out.words[i] = gen().s[i];
    out.seed = gen().seed;
    return out;
}

void Random::Restore(const State& state) {
    Generator& g = gen();
    for (int i = 0; i < 4; ++i) g.s[i] = state.words[i];
    // xoshiro never leaves the all-zero state, and never reaches it: such a state is no
    // sequence at all, so it starts over from its seed instead.
    if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.Seed(state.seed);
    g.seed = state.seed;
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns minInclusive without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widening first avoids int overflow; the largest span, 2^32 - 1, still suits Below.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(gen().Below(span)));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(gen().Below(kUnitSteps + 1)) / static_cast<double>(kUnitSteps));
}

float Random::Range(float minInclusive, float maxInclusive) {
    double t = static_cast<double>(gen().Below(kUnitSteps + 1)) / static_cast<double>(kUnitSteps);
    // Reversed bounds work too: from 5 to 1 with t = 0.25 gives 4.
    double v = static_cast<double>(minInclusive) + (static_cast<double>(maxInclusive) - minInclusive) * t;
    return static_cast<float>(v);
}

}  // namespace eng
