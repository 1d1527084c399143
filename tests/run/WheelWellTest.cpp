#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/CarModels.h"
#include "content/EffectMeshes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Render.h"
#include "run/RunSceneFixture.h"

namespace {

using eng::Mat4;
using eng::Vec3;
using eng::Vec4;

class WheelWellTest : public testing_support::RunSceneTest {
protected:
    void SetUp() override {
        Load(3);
        Start();
        car = gc->carScr;
        ASSERT_NE(car, nullptr);
    }
    // Holds the steering to one side until the body has turned as far as it goes.
    void FullLock(float input) {
        for (int i = 0; i < 40; ++i) {
            car->xInput = input;
            Frames(1);
        }
        ASSERT_GE(std::fabs(car->yAngle), car->angleClamp);
    }
    CarController* car = nullptr;
};

// Every corner of every wheel, seen from the body, lies in the wheel's own well: within the arch's
// radius of where the wheel stands at rest and between the well's inner wall and the body's side.
// Checked for every car on the live run rig, so the steering pose and the models are tested together.
TEST_F(WheelWellTest, EveryWheelStaysInItsArchAtFullLockEitherWay) {
    const content::CarModels& models = content::Cars();
    eng::SceneObject* mount = car->object()->child(0)->child(0);
    ASSERT_NE(mount, nullptr);
    for (float input : {1.f, -1.f, 0.f}) {
        SCOPED_TRACE(input);
        FullLock(input == 0.f ? 1.f : input);
        if (input == 0.f) car->xInput = 0.5f, Frames(1);  // turned, but leaning only half
        for (const auto* list : {&models.categoryCars, &models.testDriveCars})
            for (const content::CarModel& m : *list) {
                SCOPED_TRACE(m.name);
                car->UpdateWheelPos(m.wheelFR, m.wheelFL, m.wheelRR, m.wheelRL);
                const Mat4 toBody = glm::inverse(mount->transform()->LocalToWorld());
                const std::pair<eng::SceneObject*, Vec3> wheels[4] = {
                    {car->wheelFL, m.wheelFL}, {car->wheelFR, m.wheelFR}, {car->wheelRL, m.wheelRL}, {car->wheelRR, m.wheelRR}};
                for (const auto& [wheel, rest] : wheels) {
                    const Mat4 toWheelInBody = toBody * wheel->transform()->LocalToWorld();
                    float worstReach = 0.f, worstSide = -1e9f, leastInner = 1e9f;
                    for (const Vec3& p : models.wheel.positions) {
                        const Vec3 q = Vec3(toWheelInBody * Vec4(p, 1.f));
                        worstReach = std::max(worstReach, std::hypot(q.z - rest.z, q.y - rest.y));
                        worstSide = std::max(worstSide, std::fabs(q.x));
                        leastInner = std::min(leastInner, std::fabs(q.x));
                    }
                    EXPECT_LE(worstReach, m.archRadius) << wheel->name;
                    EXPECT_LE(worstSide, m.width * 0.5f) << wheel->name << " shows through the side";
                    EXPECT_GE(leastInner, m.archInner) << wheel->name << " cuts the well's inner wall";
                }
            }
    }
}

// The steered wheels point the way the body turns, and a little further.
TEST_F(WheelWellTest, FrontWheelsTurnWithTheBodyAndRearWheelsDoNot) {
    FullLock(1.f);
    const float bodyYaw = car->object()->child(0)->transform()->localEulerAngles.y;
    const Vec3 hub = car->wheelFL->transform()->parent()->localEulerAngles;
    EXPECT_EQ(hub, car->object()->child(0)->transform()->localEulerAngles);
    for (eng::SceneObject* front : {car->wheelFL, car->wheelFR}) {
        const float own = front->transform()->localEulerAngles.y;
        EXPECT_GT(own * bodyYaw, 0.f) << front->name << " steers against the turn";
    }
    EXPECT_EQ(car->wheelRL->transform()->localEulerAngles, Vec3(0.f));
}

// Player and traffic each cast one soft, see-through shadow, flat on the road and as large as
// the body's footprint or a little larger; the player's stays flat when the body leans.
TEST_F(WheelWellTest, EveryCarHasAFlatSoftShadowAsLargeAsItsFootprint) {
    const eng::Mesh& blob = content::CarShadow();
    ASSERT_NE(car->shadow, nullptr);
    auto check = [&](eng::SceneObject* shadow, Vec3 lo, Vec3 hi) {
        auto* look = shadow->GetComponent<eng::MeshRenderer>();
        ASSERT_NE(look, nullptr);
        EXPECT_EQ(look->mesh, &blob);
        EXPECT_GT(look->color.a, 0.f);
        EXPECT_LT(look->color.a, 1.f) << "drawn opaque, it would be a black slab";
        const Vec3 s = shadow->transform()->localScale;
        EXPECT_GE(s.x * (blob.boundsMax.x - blob.boundsMin.x), hi.x - lo.x);
        EXPECT_GE(s.z * (blob.boundsMax.z - blob.boundsMin.z), hi.z - lo.z);
        EXPECT_LT(s.z * (blob.boundsMax.z - blob.boundsMin.z), (hi.z - lo.z) * 1.6f);
    };
    eng::SceneObject* body = car->object()->child(0)->child(0)->child(0)->child(0);
    const eng::Mesh* playerBody = body->GetComponent<eng::MeshRenderer>()->mesh;
    check(car->shadow, playerBody->boundsMin, playerBody->boundsMax);
    FullLock(1.f);
    const Vec3 e = car->shadow->transform()->localEulerAngles;
    EXPECT_EQ(e.x, 0.f);
    EXPECT_EQ(e.z, 0.f) << "a leaning shadow would sink into the road on one side";

    // The blob's core is solid and its rim fades to nothing.
    float lowest = 1.f, highest = 0.f;
    for (const eng::Color& c : blob.colors) lowest = std::min(lowest, c.a), highest = std::max(highest, c.a);
    EXPECT_EQ(lowest, 0.f);
    EXPECT_EQ(highest, 1.f);

    int traffic = 0;
    for (const eng::Template* t : gc->trackScr->hurdlesPrefab) {
        eng::SceneObject* obj = world().Instantiate(*t);
        eng::SceneObject* shadow = nullptr;
        eng::SceneObject* trafficBody = nullptr;
        for (eng::Transform* c : obj->transform()->children()) {
            if (c->object()->name == "Shadow") shadow = c->object();
            if (c->object()->name == "Body") trafficBody = c->object();
        }
        ASSERT_NE(shadow, nullptr) << t->name;
        ASSERT_NE(trafficBody, nullptr);
        const eng::Mesh* m = trafficBody->GetComponent<eng::MeshRenderer>()->mesh;
        check(shadow, m->boundsMin, m->boundsMax);
        ++traffic;
    }
    EXPECT_GT(traffic, 0);
}

}  // namespace
