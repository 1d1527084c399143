#pragma once
// A bare conveyor for tests: a generator on its own object, the two parents, plain road-patch
// and traffic templates (a traffic car is a runner with its three trigger children), and a
// profile whose player level the test sets.
#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/random/Random.h"
#include "platform/render/Render.h"
#include "profile/comunication.h"
#include "run/Level_Generator.h"
#include "run/Level_Runner.h"
#include "support/EngineFixture.h"

namespace track_test {

inline eng::Template PatchTemplate(const char* name) {
    return eng::Template{name, [](eng::SceneObject& root) { root.AddComponent<Level_Runner>(); }};
}

inline eng::Template HurdleTemplate(const char* name) {
    return eng::Template{name, [](eng::SceneObject& root) {
                             // Faces back along the road, so its negative speed carries it toward -z.
                             root.transform()->localEulerAngles = eng::Vec3(0.f, 180.f, 0.f);
                             root.AddComponent<Level_Runner>();
                             for (const char* c : {"PassA", "PassB", "Hit"}) root.world().CreateObject(c, root.transform());
                         }};
}

class TrackTest : public testing_support::EngineTest {
protected:
    TrackTest() {
        eng::Random::Seed(1234);
        profileObj = world().CreateObject("Profile");
        profile = profileObj->AddComponent<comunication>();
        comunication::InfoControl = profile;
        profile->playerLevel = 1;
        skies[0].name = "sky0";
        skies[1].name = "sky1";
    }

    // The generator, inactive until the test has set it up (activation starts its routines).
    Level_Generator* MakeGenerator(bool active = false) {
        genObj = world().CreateObject("Track");
        genObj->SetActive(false);
        gen = genObj->AddComponent<Level_Generator>();
        gen->patchesParent = world().CreateObject("Patches");
        gen->hurdlesParent = world().CreateObject("Hurdles");
        gen->pItems = {PatchItems{&patch0, 3, 10.f, 15.f, &skies[0]}, PatchItems{&patch1, 3, 10.f, 15.f, &skies[1]}};
        gen->hurdlesPrefab = {&car0, &car1, &car2};
        gen->moveSpeed = 20.f;
        gen->hurdleZ_Offset = 60.f;
        gen->hurdleDestroy_Offset = 10.f;
        gen->hurdleWait = eng::Vec2(1.f, 2.f);
        if (active) genObj->SetActive(true);
        return gen;
    }

    std::vector<eng::SceneObject*> Children(eng::SceneObject* parent) const {
        std::vector<eng::SceneObject*> out;
        for (eng::Transform* t : parent->transform()->children()) out.push_back(t->object());
        return out;
    }
    std::vector<eng::SceneObject*> Patches() const { return Children(gen->patchesParent); }
    std::vector<eng::SceneObject*> Hurdles() const { return Children(gen->hurdlesParent); }

    eng::Template patch0 = PatchTemplate("Patch0");
    eng::Template patch1 = PatchTemplate("Patch1");
    eng::Template car0 = HurdleTemplate("Car0");
    eng::Template car1 = HurdleTemplate("Car1");
    eng::Template car2 = HurdleTemplate("Car2");
    eng::SkyMaterial skies[2];
    eng::SceneObject* profileObj = nullptr;
    comunication* profile = nullptr;
    eng::SceneObject* genObj = nullptr;
    Level_Generator* gen = nullptr;
};

}  // namespace track_test
