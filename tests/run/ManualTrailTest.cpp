/*
 * Builds a trail with two child line renderers, advances frames, then compares the lines' points
 * and the trail's own arrays with positions worked out by hand. Covered are the point count, the
 * fixed first points, the settled spacing, the velocity that both lines share and the result of an
 * unusable axis. Settings go in before the first frame, because that frame fixes the heads from
 * them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Render.h"
#include "run/ManualTrail.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ManualTrailTest : public testing_support::EngineTest {
protected:
    // A second call in one test leaves the earlier objects in the world and points the members at
    // the new set, so read whatever is needed from the old set first.
    ManualTrail* Make(int resolution, Vec3 at = Vec3(0.f)) {
        obj = world().CreateObject("Trails");
        obj->transform()->localPosition = at;
        left = world().CreateObject("L", obj->transform())->AddComponent<LineRenderer>();
        right = world().CreateObject("R", obj->transform())->AddComponent<LineRenderer>();
        trail = obj->AddComponent<ManualTrail>();
        trail->trailResolution = resolution;
        trail->hDis = 0.8f;
        trail->offset = 0.5f;
        trail->lagTime = 0.1f;
        trail->localDirectionToUse = LocalDirections::ZAxis;
        return trail;
    }
    SceneObject* obj = nullptr;
    LineRenderer* left = nullptr;
    LineRenderer* right = nullptr;
    ManualTrail* trail = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(ManualTrailTest, ResolutionZeroDrawsNothingAndOneDrawsOnlyTheHeads) {
    Make(0);
    Frames(3);
    EXPECT_EQ(left->positionCount(), 0);
    EXPECT_EQ(right->positionCount(), 0);
    EXPECT_TRUE(trail->lineSegmentVelocities.empty());

    Make(1, Vec3(0.f, 0.2f, -1.f));
    Frames(3);
    ASSERT_EQ(left->positionCount(), 1);
    ASSERT_EQ(right->positionCount(), 1);
    EXPECT_EQ(left->GetPosition(0), Vec3(-0.8f, 0.2f, -1.f));
    EXPECT_EQ(right->GetPosition(0), Vec3(0.8f, 0.2f, -1.f));
}

TEST_F(ManualTrailTest, TheHeadsIgnoreTheObjectsLocalX) {
    Make(4, Vec3(3.f, 0.5f, 2.f));
    Frames(1);
    EXPECT_EQ(trail->leftPOS, Vec3(-0.8f, 0.5f, 2.f));
    EXPECT_EQ(trail->rightPOS, Vec3(0.8f, 0.5f, 2.f));
    // The move comes after the first frame has fixed the heads, so point 0 must still show y 0.5
    // and z 2, not 4 and 9.
    obj->transform()->localPosition = Vec3(-2.f, 4.f, 9.f);
    Frames(2);
    EXPECT_EQ(left->GetPosition(0), Vec3(-0.8f, 0.5f, 2.f)) << "the heads stay where they were fixed";
}

TEST_F(ManualTrailTest, AStillTrailSettlesAtEqualSpacingAlongItsAxis) {
    Make(6);
    obj->transform()->localEulerAngles = Vec3(0.f, 40.f, 0.f);
    Frames(1);
    // Turn it after the first frame so the points have somewhere to go.
    obj->transform()->localEulerAngles = Vec3(0.f, -30.f, 0.f);
    // At 60 frames a second this is ten seconds against a lag of 0.1, enough for the damping to
    // come to rest within the tolerance.
    Frames(600);
    const Vec3 dir = obj->transform()->forward();
    for (int i = 0; i < 6; ++i) {
        // Point i rests i spacings from its head along forward: point 5 lies 0.5 * 5 = 2.5 units
        // away.
        ExpectNear(left->GetPosition(i), trail->leftPOS + dir * (0.5f * i), 1e-3f);
        ExpectNear(right->GetPosition(i), trail->rightPOS + dir * (0.5f * i), 1e-3f);
    }
}

TEST_F(ManualTrailTest, BothLinesShareOneVelocityPerPointIndex) {
    Make(3);
    Frames(1);
    obj->transform()->localEulerAngles = Vec3(0.f, 90.f, 0.f);
    // What one frame should give: point by point, the right line continuing from the velocity the
    // left line has just left.
    auto l = trail->left_LineSegmentPositions;
    auto r = trail->right_LineSegmentPositions;
    auto v = trail->lineSegmentVelocities;
    auto separate = v;
    // Copied before the loop overwrites r[1], so both predictions start from the same place.
    Vec3 rSeparate = r[1];
    const Vec3 step = obj->transform()->forward() * 0.5f;
    const float dt = 1.f / 60.f;
    const float inf = std::numeric_limits<float>::infinity();
    l[0] = trail->leftPOS;
    r[0] = trail->rightPOS;
    for (int i = 1; i < 3; ++i) {
        // The order matters: l[i] follows the l[i - 1] already moved in this frame, and its call
        // changes v[i] before the right line uses it.
        l[i] = SmoothDamp(l[i], l[i - 1] + step, v[i], 0.1f, inf, dt);
        r[i] = SmoothDamp(r[i], r[i - 1] + step, v[i], 0.1f, inf, dt);
    }
    // The same step for right point 1, but from the velocity as it was before the left line
    // changed it.
    rSeparate = SmoothDamp(rSeparate, r[0] + step, separate[1], 0.1f, inf, dt);
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        ExpectNear(left->GetPosition(i), l[i], 1e-6f);
        ExpectNear(right->GetPosition(i), r[i], 1e-6f);
        ExpectNear(trail->lineSegmentVelocities[i], v[i], 1e-6f);
    }
    EXPECT_GT(glm::length(right->GetPosition(1) - rSeparate), 1e-4f)
        << "a velocity per line would have put the right point elsewhere";
}

TEST_F(ManualTrailTest, AnInvalidAxisIsReportedEveryFrameAndTheMarksShrinkToTheirHeads) {
    Make(4);
    trail->localDirectionToUse = static_cast<LocalDirections>(7);
    const std::string line =
        "The variable 'localDirectionToUse' on the 'ManualTrail' script, located on object Trails, was somehow "
        "invalid. Please investigate!";
    Frames(1);
    EXPECT_EQ(log.Count(line), 2) << "on the first frame and its pose";
    Frames(299);
    // Two reports from the first frame plus one for each of the 299 that follow.
    EXPECT_EQ(log.Count(line), 301);
    // With a zero direction each point's target is the point before it, so the whole line gathers
    // on its head.
    EXPECT_EQ(trail->facingDirection, Vec3(0.f));
    for (int i = 0; i < 4; ++i) {
        ExpectNear(left->GetPosition(i), trail->leftPOS, 1e-3f);
        ExpectNear(right->GetPosition(i), trail->rightPOS, 1e-3f);
    }
}
