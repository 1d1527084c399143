/*
 * Checks how transforms combine local position, rotation and scale with those of a parent, and how
 * world values are turned back into local ones. Expected values are worked out by hand from
 * quarter and half turns, and compared with a small tolerance because rotations leave rounding
 * errors.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace eng;

namespace {

using TransformTest = testing_support::EngineTest;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPlacementComposesParents) {
    SceneObject* p = world().CreateObject("p");
    p->transform()->localPosition = {10, 0, 0};
    p->transform()->localEulerAngles = {0, 90, 0};
    p->transform()->localScale = {2, 2, 2};
    SceneObject* c = world().CreateObject("c", p->transform());
    c->transform()->localPosition = {0, 0, 1};
    // Yaw 90 turns +z into +x; scale 2.
    ExpectNear(c->transform()->position(), {12, 0, 0});
    ExpectNear(c->transform()->forward(), {1, 0, 0});
    // The reverse path: the world offset from the parent is (0, 0, -4). Yaw 90 turns +x into -z,
    // so undoing the turn gives (4, 0, 0), and dividing by the scale of 2 gives (2, 0, 0).
    c->transform()->SetPosition({10, 0, -4});
    ExpectNear(c->transform()->localPosition, {2, 0, 0});
}

TEST_F(TransformTest, EulerRoundTripAndAxes) {
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(10, 20, 30), Vec3(-45, 170, 5), Vec3(0, -90, 12)}) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        // Angles are compared as rotations, since different Euler triples can describe the same
        // one. The absolute value is needed because q and -q are the same rotation, with a dot
        // product of -1.
        Quat a = EulerToQuat(e), b = EulerToQuat(back);
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    SceneObject* o = world().CreateObject("o");
    o->transform()->localEulerAngles = {0, 0, 90};
    ExpectNear(o->transform()->right(), {0, 1, 0});
}

TEST_F(TransformTest, TranslateInOwnAxesAndReparentKeepsWorldPlacement) {
    SceneObject* o = world().CreateObject("o");
    o->transform()->localEulerAngles = {0, 180, 0};
    o->transform()->Translate({0, 0, 1});
    // Yaw 180 turns the object's own +z into world -z, so a step along its own axis ends at -1.
    ExpectNear(o->transform()->position(), {0, 0, -1});
    SceneObject* p = world().CreateObject("p");
    p->transform()->localPosition = {0, 5, 0};
    // Passing true keeps the world placement, so the local position must take up the parent's
    // offset: (0, 0, -1) minus (0, 5, 0) is (0, -5, -1).
    o->transform()->SetParent(p->transform(), true);
    ExpectNear(o->transform()->position(), {0, 0, -1});
    ExpectNear(o->transform()->localPosition, {0, -5, -1});
    EXPECT_EQ(p->child(0), o);
    // An index past the last child gives null, so callers can probe for the end.
    EXPECT_EQ(p->child(1), nullptr);
}

}  // namespace
