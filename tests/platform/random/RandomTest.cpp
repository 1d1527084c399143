/*
 * Checks that Random repeats its sequence for a given seed, keeps to its integer and real bounds,
 * and is seeded by the engine from its config. The generator is shared state behind static calls,
 * so tests seed it before comparing sequences, and every draw moves it on for whoever draws next.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/random/Random.h"
#include "support/EngineFixture.h"

using eng::Random;

namespace {
// Mixes the int and float overloads in one sequence. Both convert to double exactly, so whole
// vectors can be compared for equality.
std::vector<double> Draws(int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(Random::Range(0, 1000));
        out.push_back(Random::Range(-2.f, 2.f));
    }
    return out;
}
}  // namespace

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    Random::Seed(42);
    auto a = Draws(100);
    Random::Seed(42);
    auto b = Draws(100);
    Random::Seed(43);
    auto c = Draws(100);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(Random::seed(), 43u);
}

TEST(Random, IntegerRangeExcludesTheUpperBoundAndCoversTheRest) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // An empty or reversed range returns its lower bound: Range(5, 1) gives 5.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 1), 5);
    EXPECT_EQ(Random::Range(-4, -3), -4);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, which does not fit in an int, so computing it in
        // int arithmetic would overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
    }
}

TEST(Random, RealRangeIncludesBothBounds) {
    Random::Seed(11);
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 2000; ++i) {
        float v = Random::Range(0.f, 1.f);
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.01f);
    EXPECT_GT(hi, 0.99f);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
    // The bounds themselves are reachable: the unit draw has 2^24 + 1 evenly spaced values.
    Random::Seed(0);
    bool sawZero = false, sawOne = false;
    // Each bound is one of 16777217 values, so 60 million draws would hit it about 3.6 times on
    // average. The loop stops once both have appeared, and the fixed seed makes the outcome
    // repeatable.
    for (int i = 0; i < 60'000'000 && !(sawZero && sawOne); ++i) {
        float v = Random::value();
        sawZero |= v == 0.f;
        sawOne |= v == 1.f;
    }
    EXPECT_TRUE(sawZero);
    EXPECT_TRUE(sawOne);
}

class RandomEngineTest : public testing_support::EngineTest {};

TEST_F(RandomEngineTest, EngineSeedsTheSourceFromItsConfig) {
    engine.reset();
    eng::EngineConfig cfg;
    cfg.seed = 1;
    cfg.seeded = true;
    engine = std::make_unique<eng::Engine>(cfg);
    auto a = Draws(10);
    // The ten draws above moved the generator on, so equal results below require the new engine to
    // seed it again.
    engine.reset();
    engine = std::make_unique<eng::Engine>(cfg);
    EXPECT_EQ(Draws(10), a);
    EXPECT_EQ(Random::seed(), 1u);
}
