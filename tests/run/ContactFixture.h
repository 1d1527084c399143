#pragma once
// A run scene whose own road and traffic are built but kept out of the way, so that each test
// drives its own pieces (spawned from the scene's real templates) past the player car.
#include <string_view>

#include "content/TrafficMeshes.h"
#include "platform/core/World.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "run/Level_Runner.h"
#include "run/RunSceneFixture.h"
#include "scenes/TrackTemplates.h"

namespace testing_support {

class ContactTest : public RunSceneTest {
protected:
    void SetUp() override {
        eng::Random::Seed(20261223);
        Load(5);  // straight into the game, no target panel
        gen = generator();
        // The generator still builds its chains (the far ends the recycling reads), but hidden.
        gen->patchesParent->SetActive(false);
        gen->hurdlesParent->SetActive(false);
        Start();
        car = gc->carScr;
        Seconds(1.0);
        ASSERT_FALSE(gen->hurdlesParent->transform()->children().empty()) << "the traffic is built";
        ASSERT_FALSE(gen->patchesParent->transform()->children().empty()) << "the road is built";
    }

    // A traffic car of the scene, ridden by the conveyor like the scene's own.
    eng::SceneObject* SpawnTraffic(float x, float z, int kind = 0) {
        eng::SceneObject* obj = world().Instantiate(scenes::Track().traffic[static_cast<std::size_t>(kind)]);
        auto* runner = obj->GetComponent<Level_Runner>();
        runner->lvlGen = gen;
        runner->isHudle = true;
        obj->transform()->localPosition = eng::Vec3(x, 0.f, z);
        return obj;
    }
    // Root x at which the car's body slides along a traffic car's side strip without touching
    // the car itself.
    static float PassX(int kind = 0) {
        return -(content::DimsOf(static_cast<content::TrafficKind>(kind)).width * 0.5f + 1.3f);
    }

    eng::SceneObject* SpawnPatch(float z, scenes::RoadId look = scenes::RoadId::Highway) {
        eng::SceneObject* obj = world().Instantiate(scenes::Track().Patch(look));
        auto* runner = obj->GetComponent<Level_Runner>();
        runner->lvlGen = gen;
        obj->transform()->localPosition = eng::Vec3(0.f, 0.f, z);
        return obj;
    }

    // Objects of that name that are not on their way out.
    int Count(std::string_view name) const {
        int n = 0;
        for (const auto& o : engine->world().objects())
            if (o->name == name && !o->destroyRequested() && o->activeInHierarchy()) ++n;
        return n;
    }
    const std::vector<eng::HapticKind>& Pulses() { return engine->Get<eng::HapticsSystem>().pulses; }

    Level_Generator* gen = nullptr;
    CarController* car = nullptr;
};

}  // namespace testing_support
