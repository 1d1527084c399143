#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Render.h"
#include "run/CarController.h"
#include "run/Level_Generator.h"
#include "run/Level_Runner.h"
#include "run/OffLimitCheck.h"
#include "scenes/TrackBuilder.h"
#include "scenes/TrackSettings.h"
#include "scenes/TrackTemplates.h"
#include "support/EngineFixture.h"

using namespace eng;
namespace ts = track_settings;

namespace {

// A run scene reduced to what the track needs: the controller's object, the player car with
// its body pivot, and the gameplay panel.
class TrackSceneTest : public testing_support::EngineTest {
protected:
    void Build(int sceneIndex = 3) {
        controllerObj = world().CreateObject("GameController");
        carObj = world().CreateObject("PlayerCar");
        world().CreateObject("Body", carObj->transform());
        car = carObj->AddComponent<CarController>();
        panel = world().CreateObject("GamePlayPanel");
        gen = scenes::BuildTrack(world(), scenes::TrackSlots{controllerObj, car, panel, sceneIndex});
    }
    std::vector<SceneObject*> Children(SceneObject* parent) const {
        std::vector<SceneObject*> out;
        for (Transform* t : parent->transform()->children()) out.push_back(t->object());
        return out;
    }

    SceneObject* controllerObj = nullptr;
    SceneObject* carObj = nullptr;
    SceneObject* panel = nullptr;
    CarController* car = nullptr;
    Level_Generator* gen = nullptr;
};

int Triangles(SceneObject* root) {
    int n = 0;
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) n += r->mesh ? r->mesh->triangleCount() : 0;
    return n;
}

}  // namespace

TEST_F(TrackSceneTest, EachRunSceneOffersTwoDifferentRoadKinds) {
    for (int scene : {3, 4, 5}) {
        SCOPED_TRACE(scene);
        Build(scene);
        ASSERT_EQ(gen->pItems.size(), 2u);
        const PatchItems& a = gen->pItems[0];
        const PatchItems& b = gen->pItems[1];
        EXPECT_NE(a.tPrefab, b.tPrefab);
        EXPECT_NE(a.skyBox, b.skyBox);
        EXPECT_NE(a.skyBox->horizon, b.skyBox->horizon);
        for (const PatchItems* p : {&a, &b}) {
            EXPECT_EQ(p->tCount, ts::patchCount);
            EXPECT_FLOAT_EQ(p->tZ_Offset, ts::patchLength);
            EXPECT_GT(p->tDestroy_Offset, ts::patchLength * 0.5f) << "a patch is out of sight before it is moved";
        }
    }
}

TEST_F(TrackSceneTest, TrafficTemplatesCarryTheirTriggersInOrder) {
    Build();
    ASSERT_GE(gen->hurdlesPrefab.size(), 6u);
    for (const Template* t : gen->hurdlesPrefab) {
        SCOPED_TRACE(t->name);
        SceneObject* car = world().Instantiate(*t);
        ASSERT_NE(car->GetComponent<Level_Runner>(), nullptr);
        // Its own z axis points back down the road, so its negative speed carries it to -z.
        EXPECT_LT(car->transform()->forward().z, -0.99f);
        for (int i = 0; i < 3; ++i) {
            SceneObject* c = car->child(i);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->tag, i < 2 ? "hPass" : "hurdle");
            auto* col = c->GetComponent<Collider>();
            ASSERT_NE(col, nullptr);
            EXPECT_TRUE(col->isTrigger);
        }
        // The pass triggers lie either side of the car.
        EXPECT_LT(car->child(0)->transform()->localPosition.x * car->child(1)->transform()->localPosition.x, 0.f);
        // The body faces forward again: it reads as traffic driving the same way.
        SceneObject* body = car->child(3);
        ASSERT_NE(body, nullptr);
        EXPECT_GT(body->transform()->forward().z, 0.99f);
    }
}

TEST_F(TrackSceneTest, ThePlayerCarGetsItsLimitsBodyTrailsAndWarning) {
    Build();
    EXPECT_EQ(car->horizontalClamp, ts::horizontalClamp);
    EXPECT_GT(car->horizontalClamp.x, car->horizontalClamp.y);
    EXPECT_EQ(carObj->tag, "Player");
    auto* body = carObj->GetComponent<Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isTrigger);
    ASSERT_NE(car->offLimit_Popup, nullptr);
    EXPECT_TRUE(car->offLimit_Popup->transform()->IsChildOf(panel->transform()))
        << "the fail screen hides the gameplay panel and with it the warning";
    auto* check = car->offLimit_Popup->GetComponent<OffLimitCheck>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->carSrc, car);
    EXPECT_NE(check->img, nullptr);
}

TEST_F(TrackSceneTest, TwoMinutesOfRunKeepTheSameChainsMovingTowardTheCar) {
    Build();
    Seconds(5.0);
    const auto patches = Children(gen->patchesParent);
    const auto cars = Children(gen->hurdlesParent);
    ASSERT_EQ(patches.size(), static_cast<std::size_t>(ts::patchCount + 1));
    ASSERT_EQ(cars.size(), gen->hurdlesPrefab.size() + 1);
    const std::size_t objects = world().objects().size();
    std::set<SceneObject*> recycled;
    std::vector<float> prev;
    for (SceneObject* c : cars) prev.push_back(c->transform()->position().z);
    for (int f = 0; f < 120 * 60; ++f) {
        Frames(1);
        if (f % 30) continue;
        std::vector<float> z;
        for (SceneObject* p : patches) z.push_back(p->transform()->position().z);
        std::sort(z.begin(), z.end());
        for (std::size_t i = 1; i < z.size(); ++i) ASSERT_NEAR(z[i] - z[i - 1], ts::patchLength, 1e-2f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float cz = cars[i]->transform()->position().z;
            if (cz > prev[i]) recycled.insert(cars[i]);
            prev[i] = cz;
        }
    }
    EXPECT_EQ(recycled.size(), cars.size()) << "every traffic car came round again";
    EXPECT_EQ(Children(gen->patchesParent), patches);
    EXPECT_EQ(Children(gen->hurdlesParent), cars);
    EXPECT_EQ(world().objects().size(), objects);
}

TEST_F(TrackSceneTest, NoTrafficCarStartsOnTopOfThePlayerCar) {
    Build();
    gen->hurdleZ_Offset = 20.f;  // the densest spacing the levels reach
    gen->CreateHurdle(true);
    for (SceneObject* c : Children(gen->hurdlesParent)) {
        const float halfLength = c->child(2)->GetComponent<Collider>()->size.z * 0.5f;
        EXPECT_GT(c->transform()->position().z - halfLength, ts::playerColliderSize.z) << c->name;
    }
}

TEST_F(TrackSceneTest, TheVisibleRoadAndTrafficStayWithinTheTriangleBudget) {
    Build();
    Seconds(5.0);
    const int road = Triangles(gen->patchesParent);
    int traffic = 0;
    for (const Template* t : gen->hurdlesPrefab) traffic = std::max(traffic, Triangles(world().Instantiate(*t)));
    const int worstTraffic = traffic * static_cast<int>(gen->hurdlesPrefab.size() + 1);
    EXPECT_LT(road + worstTraffic, 30000) << "road " << road << ", traffic " << worstTraffic;
}
