#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/prefs/Prefs.h"
#include "run/RunScore.h"
#include "support/EngineFixture.h"

namespace {

class RunScoreTest : public testing_support::EngineTest {
protected:
    RunScore Fresh() {
        RunScore s;
        s.rules = RunScoreRules{2.5f, 50, 25, 1.4f};
        return s;
    }
};

TEST_F(RunScoreTest, PassesChainWhileEachComesWithinTheWindowOfTheOneBefore) {
    struct Case {
        const char* what;
        std::vector<float> gaps;  // seconds before each pass; a negative gap is a hit there instead
        std::vector<int> chains;  // the chain after each pass (0 after a hit)
    };
    const Case cases[] = {
        {"one pass starts a chain", {0.f}, {1}},
        {"quick passes climb", {0.f, 0.5f, 1.f, 2.f}, {1, 2, 3, 4}},
        {"the window's own edge still chains", {0.f, 2.5f}, {1, 2}},
        {"a longer gap starts over", {0.f, 1.f, 2.6f, 0.1f}, {1, 2, 1, 2}},
        {"a hit breaks it", {0.f, 1.f, -0.5f, 0.5f}, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunScore s = Fresh();
        int best = 0;
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            s.Drive(0.f, std::abs(c.gaps[i]));
            if (c.gaps[i] < 0.f) {
                s.Hit();
            } else {
                best = std::max(best, s.Pass());
            }
            EXPECT_EQ(s.chain(), c.chains[i]) << "after event " << i;
        }
        EXPECT_EQ(s.bestChain(), best);
    }
}

TEST_F(RunScoreTest, TheScoreIsTheDistancePlusThePassesByTheirChainPlusTheGems) {
    RunScore s = Fresh();
    s.Drive(28.f, 10.f);  // 280 units at 1.4 m each: 392 m
    EXPECT_NEAR(s.metres(), 392.f, 0.01f);
    s.Pass();              // 50 x 1
    s.Drive(28.f, 1.f);    // 39.2 m more
    s.Pass();              // 50 x 2
    EXPECT_EQ(s.passes(), 2);
    EXPECT_EQ(s.Score(4), 431 + 150 + 100);
    // A stopped or broken speed drives nothing; the chain's clock still runs.
    const float before = s.metres();
    s.Drive(-5.f, 3.f);
    s.Drive(std::numeric_limits<float>::quiet_NaN(), 1.f);
    EXPECT_EQ(s.metres(), before);
    s.Pass();
    EXPECT_EQ(s.chain(), 1) << "four seconds went by";
    EXPECT_EQ(s.Score(-3), 431 + 200) << "no gems below none";
}

TEST_F(RunScoreTest, TheBestsLiveInTheirOwnKeysAndOnlyABetterRunReplacesThem) {
    RunScore first = Fresh();
    first.Drive(28.f, 20.f);
    first.Pass();
    first.Pass();
    const RunScore::Bests a = first.Record(2);
    EXPECT_TRUE(a.newBestScore);
    EXPECT_TRUE(a.newBestChain);
    EXPECT_EQ(a.score, first.Score(2));
    EXPECT_EQ(eng::Prefs::GetInt(kBestScoreKey, -1), first.Score(2));
    EXPECT_EQ(eng::Prefs::GetInt(kBestChainKey, -1), 2);

    // A shorter run with a longer chain: the chain is new, the score is not.
    RunScore second = Fresh();
    for (int i = 0; i < 3; ++i) second.Pass();
    const RunScore::Bests b = second.Record(0);
    EXPECT_FALSE(b.newBestScore);
    EXPECT_TRUE(b.newBestChain);
    EXPECT_EQ(b.score, first.Score(2));
    EXPECT_EQ(eng::Prefs::GetInt(kBestScoreKey, -1), first.Score(2));
    EXPECT_EQ(eng::Prefs::GetInt(kBestChainKey, -1), 3);

    // A best kept as some other type reads as none, and is replaced by the next run.
    eng::Prefs::SetString(kBestScoreKey, "lots");
    const RunScore::Bests c = second.Record(0);
    EXPECT_TRUE(c.newBestScore);
    EXPECT_EQ(eng::Prefs::GetInt(kBestScoreKey, -1), second.Score(0));
}

}  // namespace
