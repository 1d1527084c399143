#include <gtest/gtest.h>

#include "platform/sdl/DynamicResolution.h"
#include "platform/sdl/RenderQuality.h"

namespace {

using eng::sdl::DynamicResolution;
using eng::sdl::RenderQuality;

constexpr double kHz60 = 1.0 / 60.0;

// Feeds `seconds` of frames of one period and busy time; returns the clock at the end.
double Feed(DynamicResolution& d, double now, double seconds, double period, double busy) {
    for (double end = now + seconds; now < end;) {
        now += period;
        d.Frame(now, period, busy, kHz60);
    }
    return now;
}

TEST(DynamicResolution, StepsDownWhileFramesMissAndStopsAtTheFloor) {
    DynamicResolution d;
    double now = Feed(d, 0.0, 1.5, 1.0 / 40.0, 1.0 / 40.0);
    EXPECT_EQ(d.step(), 1) << "one step for the first second that missed";
    Feed(d, now, 20.0, 1.0 / 40.0, 1.0 / 40.0);
    EXPECT_EQ(d.step(), DynamicResolution::kSteps - 1) << "never below the level's floor";
}

TEST(DynamicResolution, FramesInTimeHoldOrClimbByTheRoomLeft) {
    struct Case {
        const char* what;
        double period, busy;
        bool climbs;
    } cases[] = {
        {"paced, little work", kHz60, 0.004, true},
        {"unpaced and fast", 0.008, 0.008, true},
        {"paced, on time but nearly full", kHz60, 0.015, false},
        {"one missed frame in twelve", 0.0, 0.0, false},  // below: mixed
    };
    for (const Case& c : cases) {
        DynamicResolution d;
        double now = Feed(d, 0.0, 10.0, 1.0 / 30.0, 1.0 / 30.0);
        const int low = d.step();
        ASSERT_EQ(low, DynamicResolution::kSteps - 1) << c.what;
        if (c.period > 0.0) {
            Feed(d, now, 8.0, c.period, c.busy);
        } else {
            // A hitch now and then, under the share that counts as missing, and no room either.
            for (int i = 0; i < 8 * 60; ++i) {
                const double p = i % 12 == 0 ? 0.03 : kHz60;
                now += p;
                d.Frame(now, p, p, kHz60);
            }
        }
        if (c.climbs) EXPECT_LT(d.step(), low) << c.what;
        else EXPECT_EQ(d.step(), low) << c.what;
    }
}

TEST(DynamicResolution, ASizeThatMissesAgainAfterAStepUpIsTriedLessOften) {
    // The frame fits one step below the top, never at the top: each try up is undone at once.
    DynamicResolution d;
    double now = 0.0;
    int upsEarly = 0, upsLate = 0;
    int last = d.step();
    for (int s = 0; s < 120; ++s) {
        const bool fits = d.step() >= 1;
        now = Feed(d, now, 1.0, fits ? kHz60 : 1.0 / 45.0, fits ? 0.005 : 1.0 / 45.0);
        if (d.step() < last) (s < 60 ? upsEarly : upsLate)++;
        last = d.step();
    }
    EXPECT_GE(upsEarly, 2);
    EXPECT_LE(upsLate, 3) << "the hold grows, so the top is tried ever more rarely";
    EXPECT_GE(upsLate, 1) << "but it is still tried";
}

TEST(DynamicResolution, ALevelDrawnInTurnsJudgesItsOwnFramesAndStallsAreLeftOut) {
    // Half-second turns with another level: this level's slow frames still add up to its seconds.
    DynamicResolution d;
    double now = 0.0;
    for (int turn = 0; turn < 4; ++turn) {
        now = Feed(d, now, 0.5, 1.0 / 30.0, 1.0 / 30.0);
        now += 0.5;  // the other level's turn
    }
    EXPECT_EQ(d.step(), 2);
    // A scene load's frame of half a second is no reason to draw smaller.
    DynamicResolution loads;
    for (int i = 0; i < 10; ++i) {
        now = Feed(loads, now, 0.5, kHz60, 0.004);
        now += 0.5;
        loads.Frame(now, 0.5, 0.5, kHz60);
    }
    EXPECT_EQ(loads.step(), 0);
}

TEST(RenderQuality, EachLevelIsAPixelBudgetWhateverTheScreen) {
    struct Case {
        int level, width, height;
        float share;
        int wantW, wantH;
    } cases[] = {
        {0, 1280, 720, 1.f, 768, 432},    // today's 0.6
        {1, 1280, 720, 1.f, 1024, 576},   // today's 0.8
        {2, 1280, 720, 1.f, 1280, 720},   // full
        {0, 2400, 1080, 1.f, 859, 386},   // a phone's native pixels cost what 1280x720 does
        {0, 640, 360, 1.f, 640, 360},     // a budget never draws more than the window
        {2, 2400, 1080, 0.7f, 1680, 756}, // dynamic resolution's share of the linear size
        {0, 1280, 720, 0.5f, 384, 216},
    };
    for (const Case& c : cases) {
        RenderQuality q = RenderQuality::ForLevel(c.level);
        q.resolutionShare = c.share;
        const auto s = q.FrameSize(c.width, c.height);
        EXPECT_EQ(s.width, c.wantW) << c.level << " at " << c.width << "x" << c.height;
        EXPECT_EQ(s.height, c.wantH) << c.level << " at " << c.width << "x" << c.height;
        const double budget = q.pixelBudget > 0 ? q.pixelBudget * 1.01 : 1e12;
        EXPECT_LE(static_cast<double>(s.width) * s.height, budget);
    }
    EXPECT_FLOAT_EQ(DynamicResolution::ShareAt(0, 0.7f), 1.f);
    EXPECT_FLOAT_EQ(DynamicResolution::ShareAt(DynamicResolution::kSteps - 1, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(DynamicResolution::ShareAt(99, 0.7f), 0.7f);
}

}  // namespace
