#include "scenes/TrackTemplates.h"

#include <string>

#include "content/EffectMeshes.h"
#include "content/PickupMeshes.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "run/HitShove.h"
#include "run/Level_Runner.h"
#include "run/RunTags.h"
#include "scenes/PickupSettings.h"
#include "scenes/PickupTemplates.h"
#include "scenes/RunSceneSettings.h"
#include "scenes/TrackSettings.h"

namespace scenes {

namespace {

namespace ts = track_settings;
namespace ps = pickup_settings;
namespace rs = scenes::run_settings;
using eng::Vec3;

static_assert(ps::kLayouts.size() == kRoadLooks, "one pick-up layout per road look");

constexpr const char* kPatchNames[kRoadLooks] = {"HighwayPatch", "DesertPatch", "ForestPatch", "CityPatch"};

// A pass counts when the player car slides by within this much of a traffic car's side.
constexpr float kPassReach = 2.4f;
// A struck car is knocked aside hard enough to be clear of the player car's body within a few
// frames (over 2 units in the first fifteenth of a second, 5.4 in all).
constexpr float kHitShoveSpeed = 36.f;
constexpr float kHitShoveSeconds = 0.3f;

eng::MeshRenderer* Draw(eng::SceneObject& obj, const eng::Mesh& mesh) {
    auto* r = obj.AddComponent<eng::MeshRenderer>();
    r->mesh = &mesh;
    return r;
}

eng::Collider* Trigger(eng::SceneObject& obj, Vec3 center, Vec3 size) {
    auto* c = obj.AddComponent<eng::Collider>();
    c->center = center;
    c->size = size;
    c->isTrigger = true;
    return c;
}

void BuildPatch(eng::SceneObject& root, const eng::Mesh& road, const TrackLibrary& lib, const ps::PickupLayout& layout) {
    root.AddComponent<Level_Runner>();
    Draw(root, road);
    eng::World& world = root.world();
    int n = 0;
    for (const Vec3& at : layout.gems) {
        eng::SceneObject* gem = world.CreateObject("GemPickUp" + std::to_string(n++), root.transform());
        gem->transform()->localPosition = at;
        eng::MeshRenderer* look = Draw(*gem, lib.gem);
        Trigger(*gem, ps::kGemTriggerCenter, ps::kGemTriggerSize);
        DressGemPickup(*gem, *look);
    }
    eng::SceneObject* zone = world.CreateObject("PickUpZone", root.transform());
    zone->transform()->localPosition = layout.zone;
    Draw(*zone, lib.pad);
    Trigger(*zone, Vec3(0.f, ps::kZoneTriggerSize.y * 0.5f, 0.f), ps::kZoneTriggerSize);
    DressPickupZone(*zone);
}

// Children 0 and 1 are the pass triggers beside the car, child 2 the hit trigger round it. The
// root faces back along the road (its speed is negative), the body faces forward again.
//
// The pass triggers run along only the half of the car that reaches the player car last (the
// root's -z half, since the root is turned round). A car that is struck is so struck before
// the player car's body reaches its pass triggers, and the hit switches them off: a crash is
// never also counted as a pass. A car passed closely and then struck from the side counts both.
void BuildTrafficCar(eng::SceneObject& root, content::TrafficKind kind, const eng::Mesh& mesh) {
    const content::TrafficDims d = content::DimsOf(kind);
    root.transform()->localEulerAngles = Vec3(0.f, 180.f, 0.f);
    root.AddComponent<Level_Runner>();
    auto* shove = root.AddComponent<HitShove>();
    shove->speed = kHitShoveSpeed;
    shove->seconds = kHitShoveSeconds;
    eng::World& world = root.world();
    const Vec3 passSize{kPassReach, d.height, d.length * 0.5f};
    const float passX = d.width * 0.5f + kPassReach * 0.5f;
    const float passZ = -d.length * 0.25f;
    for (float side : {-1.f, 1.f}) {
        eng::SceneObject* pass = world.CreateObject(side < 0 ? "PassLeft" : "PassRight", root.transform());
        pass->tag = std::string(run_tags::kPass);
        pass->transform()->localPosition = Vec3(side * passX, 0.f, passZ);
        Trigger(*pass, Vec3(0.f, d.height * 0.5f, 0.f), passSize);
        DressTrafficTrigger(*pass);
    }
    eng::SceneObject* hit = world.CreateObject("Hit", root.transform());
    hit->tag = std::string(run_tags::kHurdle);
    Trigger(*hit, Vec3(0.f, d.height * 0.5f, 0.f), Vec3(d.width, d.height, d.length));
    DressTrafficTrigger(*hit);
    eng::SceneObject* body = world.CreateObject("Body", root.transform());
    body->transform()->localEulerAngles = Vec3(0.f, 180.f, 0.f);
    Draw(*body, mesh);
    eng::SceneObject* shadow = world.CreateObject("Shadow", root.transform());
    shadow->transform()->localPosition = Vec3(0.f, rs::kCarShadowHeight, 0.f);
    shadow->transform()->localScale = Vec3(d.width * rs::kCarShadowSpread, 1.f, d.length * rs::kCarShadowSpread);
    Draw(*shadow, content::CarShadow())->color = rs::kCarShadowColor;
}

TrackLibrary* Make() {
    auto* lib = new TrackLibrary();
    const content::RoadShape shape{ts::patchLength, ts::roadHalfWidth, ts::shoulderHalfWidth, ts::laneWidth};
    const content::RoadLook* looks[kRoadLooks] = {&content::DaytimeHighway(), &content::DuskDesert(),
                                                  &content::AutumnForest(), &content::NightCity()};
    content::BuildGem(lib->gem);
    content::BuildPickupPad(ps::kPadWidth, ps::kPadLength, lib->pad);
    for (int i = 0; i < kRoadLooks; ++i) {
        content::BuildRoadPatch(*looks[i], shape, lib->roadMeshes[i]);
        lib->skies[i] = content::SkyFor(*looks[i]);
        const eng::Mesh* road = &lib->roadMeshes[i];
        const ps::PickupLayout* layout = &ps::kLayouts[static_cast<std::size_t>(i)];
        lib->roadPatches[i] = eng::Template{kPatchNames[i],
                                            [road, lib, layout](eng::SceneObject& root) {
                                                BuildPatch(root, *road, *lib, *layout);
                                            }};
    }
    for (int i = 0; i < content::kTrafficKinds; ++i) {
        const auto kind = static_cast<content::TrafficKind>(i);
        content::BuildTrafficCar(kind, lib->trafficMeshes[i]);
        const eng::Mesh* mesh = &lib->trafficMeshes[i];
        lib->traffic[i] = eng::Template{content::NameOf(kind), [kind, mesh](eng::SceneObject& root) {
                                            BuildTrafficCar(root, kind, *mesh);
                                        }};
    }
    return lib;
}

}  // namespace

const TrackLibrary& Track() {
    // Made once and never freed: generators, renderers and spawned trees keep pointers into it
    // across scene changes.
    static const TrackLibrary* lib = Make();
    return *lib;
}

}  // namespace scenes
