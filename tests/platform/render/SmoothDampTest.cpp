/*
 * Drives SmoothDamp through free runs, a rushing start, speed limits and a zero step. The caller
 * owns the velocity: SmoothDamp reads and rewrites it through the third argument, so a run must
 * feed back both the returned position and the same velocity variable. The tests pass -1 as the
 * maximum speed to mean no limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/Render.h"

using namespace eng;

namespace {

struct DampCase {
    const char* name;
    Vec3 start;
    Vec3 target;
    float smoothTime;
    float dt;
};

// The third case steps 0.2 s with a smoothing time of 0.05 s, four times as long, where a naive
// integrator would swing past the target.
const DampCase kCases[] = {
    {"short hop", Vec3(0.f), Vec3(1.f, 0.f, 0.f), 0.1f, 1.f / 60.f},
    {"long way, slow", Vec3(-50.f, 3.f, 2.f), Vec3(40.f, -7.f, 0.5f), 0.8f, 1.f / 60.f},
    {"step longer than the smoothing time", Vec3(0.f), Vec3(0.f, 0.f, 10.f), 0.05f, 0.2f},
    {"tiny smoothing time", Vec3(5.f), Vec3(-5.f), 1e-6f, 1.f / 60.f},
    {"fixed step", Vec3(1.f, 2.f, 3.f), Vec3(-1.f, -2.f, -3.f), 0.3f, 0.02f},
};

// From rest, the value closes in on the target every step, never passes it, and gets there.
TEST(SmoothDampTest, ConvergesWithoutOvershootFromRest) {
    for (const DampCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Vec3 v(0.f), p = c.start;
        const Vec3 along = c.target - c.start;
        float last = glm::length(along);
        // At 1/60 s, 2000 steps are about 33 s, some 41 smoothing times even for the 0.8 s case.
        for (int i = 0; i < 2000; ++i) {
            p = SmoothDamp(p, c.target, v, c.smoothTime, -1.f, c.dt);
            float d = glm::length(c.target - p);
            ASSERT_LE(d, last + 1e-5f) << "step " << i;
            // The dot product turns negative once the remaining offset points back against the
            // original direction.
            ASSERT_GE(glm::dot(c.target - p, along), -1e-4f) << "passed the target at step " << i;
            last = d;
        }
        EXPECT_LT(last, 1e-3f);
    }
}

TEST(SmoothDampTest, CarriedVelocityTowardTheTargetIsStoppedAtItNotBeyond) {
    Vec3 v(100.f, 0.f, 0.f);  // rushing at the target
    // At 100 units per second a 0.1 s step could cover 10 units, but the target is 1 away. Exact
    // equality demands a landing on it with the velocity zeroed.
    Vec3 p = SmoothDamp(Vec3(0.f), Vec3(1.f, 0.f, 0.f), v, 0.5f, -1.f, 0.1f);
    EXPECT_EQ(p, Vec3(1.f, 0.f, 0.f));
    EXPECT_EQ(v, Vec3(0.f));
}

TEST(SmoothDampTest, HonoursTheMaximumSpeedAndTreatsInfinityAsNoLimit) {
    const float dt = 1.f / 60.f;
    for (float maxSpeed : {2.f, 10.f}) {
        SCOPED_TRACE(maxSpeed);
        Vec3 v(0.f), p(0.f), target(100.f, 0.f, 0.f);
        for (int i = 0; i < 600; ++i) {
            Vec3 next = SmoothDamp(p, target, v, 0.3f, maxSpeed, dt);
            ASSERT_LE(glm::length(next - p) / dt, maxSpeed * 1.01f) << "step " << i;
            p = next;
        }
        // 600 steps are 10 s, so a limit of 2 allows 20 units and the test asks for more than 18.
        EXPECT_GT(p.x, maxSpeed * 10.f * 0.9f);  // it did move at about that speed
    }
    Vec3 vInf(0.f), vNone(0.f);
    Vec3 a = SmoothDamp(Vec3(0.f), Vec3(100.f), vInf, 0.3f, std::numeric_limits<float>::infinity(), dt);
    Vec3 b = SmoothDamp(Vec3(0.f), Vec3(100.f), vNone, 0.3f, -1.f, dt);
    EXPECT_EQ(a, b);
    EXPECT_EQ(vInf, vNone);
}

TEST(SmoothDampTest, AZeroStepChangesNothing) {
    Vec3 v(1.f, 2.f, 3.f);
    // With dt at 0, a velocity worked out by dividing by the step would become NaN or infinite.
    Vec3 p = SmoothDamp(Vec3(4.f), Vec3(0.f), v, 0.2f, -1.f, 0.f);
    EXPECT_EQ(p, Vec3(4.f));
    EXPECT_EQ(v, Vec3(1.f, 2.f, 3.f));
}

}  // namespace
