/*
 * Assembles the moving part of a run scene: a generator gets its road kinds, pace and traffic mix,
 * and the player car gets its steering limits, contact body, skid trails and off-road warning. The
 * values come from the scene's row in the run settings and from the track settings, while the
 * templates come from the shared track library. The generator keeps plain pointers into that
 * library, which lives as long as the process. The run controller's object must exist beforehand;
 * the car and the panel may be absent, and their parts are then left out.
 */
#include "scenes/TrackBuilder.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "run/CarController.h"
#include "run/Level_Generator.h"
#include "run/ManualTrail.h"
#include "run/OffLimitCheck.h"
#include "run/RunTags.h"
#include "scenes/RunSceneSettings.h"
#include "scenes/TrackSettings.h"
#include "scenes/TrackTemplates.h"

namespace scenes {

namespace {

namespace ts = track_settings;
using eng::Color;
using eng::Vec2;
using eng::Vec3;

// Both the patch template and the sky are held by address, so lib must outlive the generator; the
// library from Track() does.
PatchItems Kind(const TrackLibrary& lib, RoadId id) {
    PatchItems item;
    item.tPrefab = &lib.Patch(id);
    item.tCount = ts::patchCount;
    item.tZ_Offset = ts::patchLength;
    item.tDestroy_Offset = ts::patchDestroy_Offset;
    item.skyBox = &lib.Sky(id);
    return item;
}

eng::SceneObject* Root(eng::World& world, const char* name, Vec3 at) {
    eng::SceneObject* obj = world.CreateObject(name);
    obj->transform()->localPosition = at;
    return obj;
}

// Puts both anchors on one point, so size is the element's own size and doesn't stretch with the
// parent.
eng::RectTransform* Rect(eng::SceneObject& obj, Vec2 anchor, Vec2 size, Vec2 at = Vec2(0.f)) {
    auto* r = obj.AddComponent<eng::RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = at;
    return r;
}

void SkidTrails(eng::World& world, CarController& car) {
    // On the car itself rather than the yawing body: the marks then run straight back along
    // the road from the rear axle, whichever way the body swings.
    eng::SceneObject* trails = world.CreateObject("SkidTrails", car.transform());
    const Vec3 at{0.f, ts::trailHeight, ts::trailRearZ};
    trails->transform()->localPosition = at;
    auto* trail = trails->AddComponent<ManualTrail>();
    trail->trailResolution = ts::trailResolution;
    trail->hDis = ts::trailHalfTrack;
    trail->offset = ts::trailSpacing;
    trail->localDirectionToUse = LocalDirections::ZAxis;
    trail->lagTime = ts::trailLagTime;
    // The points are held in the car's frame (the heads carry the trail's own height and
    // distance), so each line sits back at the car's origin and draws in local space.
    for (const char* name : {"TrailLeft", "TrailRight"}) {
        eng::SceneObject* line = world.CreateObject(name, trails->transform());
        // Cancels the parent's offset: the trails object sits at (0, 0.03, -1.35), so a line at
        // (0, -0.03, 1.35) lands on the car's origin. Moving the trails without this would shift
        // the marks twice.
        line->transform()->localPosition = -at;
        auto* lr = line->AddComponent<eng::LineRenderer>();
        lr->useWorldSpace = false;
        lr->width = ts::trailWidth;
        lr->color = Color{0.05f, 0.05f, 0.05f, 0.55f};
    }
}

eng::Text* Label(eng::World& world, eng::SceneObject& parent, const char* name, Vec2 anchor, Vec2 size,
                 const char* text, float fontSize, Color color, bool bold) {
    eng::SceneObject* obj = world.CreateObject(name, parent.transform());
    Rect(*obj, anchor, size);
    auto* label = obj->AddComponent<eng::Text>();
    label->fontSize = fontSize;
    label->bold = bold;
    label->color = color;
    // Text takes no raycasts, so it can't catch a touch meant for a control beneath it.
    label->raycastTarget = false;
    label->SetText(text);
    return label;
}

eng::Image* Panel(eng::SceneObject& obj, Color color) {
    auto* img = obj.AddComponent<eng::Image>();
    img->color = color;
    img->raycastTarget = false;
    return img;
}

// The car reference goes to the check on the warning object itself, so hiding the warning
// deactivates the check with it. The 5 seconds in the hint is fixed text; nothing here passes that
// figure to the check.
eng::SceneObject* OffRoadWarning(eng::World& world, eng::SceneObject& panel, CarController& car) {
    eng::SceneObject* warning = world.CreateObject("OffLimitWarning", panel.transform());
    Rect(*warning, Vec2(0.5f, 0.7f), Vec2(760.f, 200.f));
    Panel(*warning, Color{0.1f, 0.02f, 0.02f, 0.72f});
    Label(world, *warning, "Title", Vec2(0.5f, 0.72f), Vec2(720.f, 80.f), "OFF ROAD!", 66.f,
          Color{1.f, 0.82f, 0.2f, 1.f}, true);
    Label(world, *warning, "Hint", Vec2(0.5f, 0.4f), Vec2(720.f, 44.f), "Back on the asphalt within 5 seconds", 32.f,
          Color::White(), false);

    eng::SceneObject* track = world.CreateObject("GaugeBack", warning->transform());
    Rect(*track, Vec2(0.5f, 0.15f), Vec2(600.f, 22.f));
    Panel(*track, Color{0.25f, 0.25f, 0.25f, 0.9f});
    eng::SceneObject* fill = world.CreateObject("Gauge", track->transform());
    // Same size as its grey backing and centred on it, so a full gauge covers the backing exactly.
    Rect(*fill, Vec2(0.5f, 0.5f), Vec2(600.f, 22.f));
    eng::Image* gauge = Panel(*fill, Color{0.95f, 0.2f, 0.15f, 1.f});
    gauge->type = eng::ImageType::Filled;
    gauge->fillMethod = eng::FillMethod::Horizontal;
    gauge->fillAmount = 0.f;

    auto* check = warning->AddComponent<OffLimitCheck>();
    check->carSrc = &car;
    check->img = gauge;
    // Shown by the car the first frame it leaves the road.
    warning->SetActive(false);
    return warning;
}

}  // namespace

// A scene index outside the run scenes uses the first row. The returned generator is a component
// of the run controller's object, so the caller doesn't own it.
Level_Generator* BuildTrack(eng::World& world, const TrackSlots& slots) {
    const TrackLibrary& lib = Track();
    const run_settings::RunSceneRow& roads = run_settings::RunScene(slots.sceneIndex);

    auto* gen = slots.runController->AddComponent<Level_Generator>();
    gen->pItems = {Kind(lib, roads.road0), Kind(lib, roads.road1)};
    gen->patchesParent = Root(world, "Patches", ts::patchesParentPosition);
    // Scene 4 at level 11 gives 28 + 1.5 + 10 * 0.45 = 34 units a second; the result is capped at
    // 40.
    gen->moveSpeed = run_settings::TrackSpeed(roads, slots.playerLevel);
    gen->hurdlesParent = Root(world, "Hurdles", ts::hurdlesParentPosition);
    // A kind's weight is how often its pointer is repeated, and a weight of 0 leaves it out. Scene
    // 4's row gives eight entries, two of them the kind at index 3.
    for (std::size_t kind = 0; kind < lib.traffic.size(); ++kind)
        for (int place = 0; place < roads.traffic[kind]; ++place) gen->hurdlesPrefab.push_back(&lib.traffic[kind]);
    gen->hurdleZ_Offset = 60.f;
    gen->hurdleDestroy_Offset = ts::hurdleDestroy_Offset;
    gen->hurdleWait = ts::hurdleWait;
    // The sky of the first road kind until the road is built.
    eng::RenderSettings::SetSkybox(&lib.Sky(roads.road0));

    if (CarController* car = slots.car) {
        car->horizontalClamp = ts::horizontalClamp;
        car->accSpeed = ts::accSpeed;
        car->angleClamp = ts::angleClamp;
        car->isLightOn = ts::isLightOn;
        eng::SceneObject* carObj = car->object();
        carObj->tag = std::string(run_tags::kPlayer);
        auto* body = carObj->AddComponent<eng::Collider>();
        // The centre's height of 0.7 is half the box's 1.4, so the body stands on the road instead
        // of sinking into it.
        body->center = ts::playerColliderCenter;
        body->size = ts::playerColliderSize;
        SkidTrails(world, *car);
        if (slots.gamePlayPanel) car->offLimit_Popup = OffRoadWarning(world, *slots.gamePlayPanel, *car);
    }
    return gen;
}

}  // namespace scenes
