#include "scenes/RunScene.h"

#include "content/CarModels.h"
#include "content/EffectMeshes.h"
#include "content/SoundClips.h"
#include "platform/anim/Animator.h"
#include "platform/audio/Audio.h"
#include "platform/core/ObjectPool.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/Render.h"
#include "profile/comunication.h"
#include "run/CarController.h"
#include "run/EngineSound.h"
#include "run/GameController.h"
#include "run/PauseOnLeave.h"
#include "run/RunWatch.h"
#include "run/TiltWatch.h"
#include "run/RunTags.h"
#include "run/SpeedFov.h"
#include "run/WindStreaks.h"
#include "scenes/CarTemplates.h"
#include "scenes/PickupSettings.h"
#include "scenes/PickupTemplates.h"
#include "scenes/ProfileObject.h"
#include "scenes/ProfileSettings.h"
#include "scenes/RunSceneSettings.h"
#include "scenes/TrackBuilder.h"
#include "scenes/TrackSettings.h"

namespace scenes {
namespace {

namespace rs = run_settings;

// The car's animation controller: the flag "skid" shakes the body a little; layer 1 holds the
// lights.
const eng::AnimatorController& CarAnimator() {
    // Built once, on first use, and kept for the whole process, because the Animator is given its
    // address. The tween path 0/0 lines up with BodyPivot and its ModelMount, so the model dips
    // 0.03 units while the wheels, under another child, stay level.
    static const eng::AnimatorController c = [] {
        eng::AnimatorController a;
        a.name = "PlayerCar";
        a.layerCount = 2;
        a.states.push_back({"drive", {"drive", {}, true}, 0});
        eng::AnimClip skid{"skid", {}, true};
        skid.tweens.push_back({"0/0", eng::TweenProperty::Position, {0.f, 0.f, 0.f, 0.f}, {0.f, -0.03f, 0.f, 0.f}, 0.08f});
        a.states.push_back({"skid", skid, 0});
        a.states.push_back({"lights", {"lights", {}, true}, 1});
        a.transitions.push_back({"skid", true, "skid"});
        a.transitions.push_back({"skid", false, "drive"});
        return a;
    }();
    return c;
}

// A null parent makes a root object, and pos is local to the parent. The order of these calls sets
// the child indices that the scene's layout relies on.
eng::SceneObject* Child(eng::World& w, eng::SceneObject* parent, const char* name, eng::Vec3 pos = eng::Vec3(0.f)) {
    eng::SceneObject* o = w.CreateObject(name, parent ? parent->transform() : nullptr);
    o->transform()->localPosition = pos;
    return o;
}

CarController* BuildPlayerCar(eng::World& w, GameController& gc) {
    const content::CarModels& models = content::Cars();
    const content::SoundClips& sounds = content::SoundSlots();

    eng::SceneObject* root = w.CreateObject("PlayerCar");
    root->tag = run_tags::kPlayer;
    auto* car = root->AddComponent<CarController>();
    auto* engine = root->AddComponent<eng::AudioSource>();
    engine->clip = &sounds.engine;
    engine->loop = true;
    engine->playOnAwake = true;
    root->AddComponent<eng::Animator>()->controller = &CarAnimator();

    // 0: the body pivot with the skid sound, and the mount the selected model goes on.
    eng::SceneObject* pivot = Child(w, root, "BodyPivot");
    auto* skid = pivot->AddComponent<eng::AudioSource>();
    skid->clip = &sounds.carSkid;
    skid->loop = true;
    Child(w, pivot, "ModelMount");

    // 1: the wheels, placed on the model's markers when the run starts.
    eng::SceneObject* wheels = Child(w, root, "Wheels");
    eng::SceneObject* wheel[4];
    const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    for (int i = 0; i < 4; ++i) {
        wheel[i] = Child(w, wheels, names[i]);
        wheel[i]->AddComponent<eng::MeshRenderer>()->mesh = &models.wheel;
    }
    car->wheelFL = wheel[0];
    car->wheelFR = wheel[1];
    car->wheelRL = wheel[2];
    car->wheelRR = wheel[3];

    // 2: tyre smoke behind the rear wheels while turning.
    eng::SceneObject* smoke = Child(w, root, "TyreSmoke");
    car->rearTyerBlaz_Right = Child(w, smoke, "SmokeRight");
    car->rearTyerBlaz_Left = Child(w, smoke, "SmokeLeft");
    for (eng::SceneObject* s : {car->rearTyerBlaz_Right, car->rearTyerBlaz_Left}) {
        auto* look = s->AddComponent<eng::MeshRenderer>();
        look->mesh = &content::TyreSmoke();
        look->color = rs::kTyreSmokeColor;
        s->SetActive(false);
    }

    // 3: feedback of hits and close passes.
    eng::SceneObject* fb = Child(w, root, "Feedback");
    car->hitFeedback = fb->AddComponent<eng::FeedbackPlayer>();
    eng::FeedbackEffect shake;
    shake.kind = eng::FeedbackKind::CameraShake;
    shake.amplitude = rs::kHitShake;
    shake.duration = rs::kHitShakeSeconds;
    eng::FeedbackEffect flash;
    flash.kind = eng::FeedbackKind::ScreenFlash;
    flash.color = {0.9f, 0.1f, 0.1f, 0.45f};
    flash.duration = 0.3f;
    car->hitFeedback->effects = {shake, flash};
    car->passFeedback = fb->AddComponent<eng::FeedbackPlayer>();
    eng::FeedbackEffect punch;
    punch.kind = eng::FeedbackKind::ScalePunch;
    punch.amplitude = rs::kPassPunch;
    punch.duration = rs::kPassPunchSeconds;
    punch.target = pivot;
    car->passFeedback->effects = {punch};

    // 4..: the camera rigs; the first is live.
    for (std::size_t i = 0; i < rs::kCameras.size(); ++i) {
        const rs::CameraRig& rig = rs::kCameras[i];
        eng::SceneObject* cam = Child(w, root, rig.name.data(), rig.position);
        cam->transform()->localEulerAngles = rig.euler;
        auto* vc = cam->AddComponent<eng::VirtualCamera>();
        vc->fieldOfView = rig.fieldOfView;
        gc.vCams.push_back(vc);
        if (i != 0) cam->SetActive(false);
    }
    return car;
}

// The engine note's behaviour and its skid rasp, on a child of its own after the cameras, so
// the car's own engine source stays the first sound source on the car object.
void BuildEngineSound(eng::World& w, CarController& car, Level_Generator* track) {
    eng::SceneObject* obj = Child(w, car.object(), "EngineSound");
    auto* rasp = obj->AddComponent<eng::AudioSource>();
    rasp->clip = &content::SoundSlots().engineRasp;
    rasp->loop = true;
    auto* sound = obj->AddComponent<EngineSound>();
    sound->car = &car;
    sound->track = track;
    sound->raspAud = rasp;
    sound->tone = rs::kEngineTone;
}

WindStreaks* BuildWind(eng::World& w, eng::SceneObject* parent) {
    eng::SceneObject* wind = Child(w, parent, "Wind");
    auto* streaks = wind->AddComponent<WindStreaks>();
    streaks->speed = rs::kWindSpeed;
    streaks->length = rs::kWindLength;
    // Spread evenly down both sides and overhead, never across the driver's view of the road.
    for (int i = 0; i < rs::kWindStreaks; ++i) {
        const float side = (i % 2 == 0) ? -1.f : 1.f;
        // The remainders scatter the streaks without random numbers, so each build gives the same
        // layout, with x 6.3 to 9 units off centre and y from 0.6 to 4.6. For i = 3, 21 % 5 is 1
        // and 9 % 7 is 2, so x = 9 * 0.775 = 6.98 and y = 0.6 + 4 * 2 / 6 = 1.93.
        const float x = side * rs::kWindHalfWidth * (0.7f + 0.3f * static_cast<float>((i * 7) % 5) / 4.f);
        const float y = 0.6f + rs::kWindHeight * static_cast<float>((i * 3) % 7) / 6.f;
        // Steps of 60 / 14 = 4.29 units run from -30 to 25.7. The last stops one step short of
        // +30, so a streak wrapped by the full length keeps an even gap to the next.
        const float z = -rs::kWindLength * 0.5f + rs::kWindLength * static_cast<float>(i) / rs::kWindStreaks;
        eng::SceneObject* s = Child(w, wind, "Streak", {x, y, z});
        s->AddComponent<eng::MeshRenderer>()->mesh = &content::WindStreak();
    }
    return streaks;
}

}  // namespace

void BuildRunScene(eng::World& world, int sceneIndex) {
    // The level in force is the live profile's, the one that came through the garage; a run
    // opened straight from the command line has no live profile yet and drives as a first run.
    // Before anything of the scene draws a random number: from here on the run is recorded, or
    // a recorded one plays (with the road level it was built for).
    const int level = RunWatch::SceneBuilding(
        sceneIndex, comunication::InfoControl ? comunication::InfoControl->playerLevel : profile_settings::kPlayerLevel);

    // The profile first: it must be live before the run controller starts.
    BuildProfileObject(world);

    // The run controller's object: child 0 the curved world, child 1 the wind. The road and
    // traffic generator joins it in BuildTrack.
    eng::SceneObject* gcObj = world.CreateObject("GameController");
    auto* gc = gcObj->AddComponent<GameController>();
    gcObj->AddComponent<PauseOnLeave>()->gameController = gc;
    eng::SceneObject* bendObj = Child(world, gcObj, "CurvedWorld");
    auto* bend = bendObj->AddComponent<eng::CurvedWorldController>();
    bend->bendStart = rs::kBendStart;
    WindStreaks* wind = BuildWind(world, gcObj);

    gc->curvedController = bend;
    gc->horizontalShift = rs::kStartHorizontalShift;
    gc->verticalShift = rs::kStartVerticalShift;
    gc->skidLimit = track_settings::skidLimit;
    gc->curruntGemCount = rs::kStartGems;
    gc->curruntOvertakeCount = rs::kStartOvertakes;
    gc->quarvelShashka = rs::kStartBonusGems;
    gc->opensWithTargetPanel = rs::RunScene(sceneIndex).opensWithTargetPanel;
    gc->firstRunScene = scene_index::kFirstRun;
    gc->score.rules = RunScoreRules{rs::kChainWindowSeconds, rs::kPassPoints, rs::kGemPoints, rs::kMetresPerUnit};
    auto* fov = gcObj->AddComponent<SpeedFov>();
    fov->run = gc;
    fov->widenDegrees = rs::kFovWidenDegrees;
    fov->brakeDegrees = rs::kFovBrakeDegrees;
    fov->maxShare = rs::kFovMaxShare;
    fov->easeSeconds = rs::kFovEaseSeconds;
    const CarTemplates& cars = Cars();
    std::vector<const eng::Template*>* arrays[4] = {&gc->car1, &gc->car2, &gc->car3, &gc->car4};
    for (int c = 0; c < 4; ++c)
        for (const eng::Template& t : cars.category[c]) arrays[c]->push_back(&t);
    for (const eng::Template& t : cars.testDrive) gc->car5.push_back(&t);

    eng::ObjectPool& pool = eng::Engine::Current().Get<eng::ObjectPool>();
    pool.Prewarm(Pickups().floatingGem, pickup_settings::kPooledFloatingGems);
    pool.Prewarm(Pickups().bonusEffect, pickup_settings::kPooledBonusEffects);

    CarController* car = BuildPlayerCar(world, *gc);
    gc->carScr = car;
    wind->follow = car->transform();
    BuildRunPanels(world, *gc);

    // Road, traffic, the car's steering limits and contact body, skid trails and the off-road
    // warning inside the game panel.
    Level_Generator* track = BuildTrack(world, TrackSlots{gcObj, car, gc->gamePlay_Panel, sceneIndex, level});
    BuildEngineSound(world, *car, track);

    // Last, so the car's children keep their places: the shadow on the road under the body.
    eng::SceneObject* shadow = Child(world, car->object(), "Shadow", eng::Vec3(0.f, rs::kCarShadowHeight, 0.f));
    auto* shade = shadow->AddComponent<eng::MeshRenderer>();
    shade->mesh = &content::CarShadow();
    shade->color = rs::kCarShadowColor;
    car->shadow = shadow;
    gc->shadowSpread = rs::kCarShadowSpread;
}

}  // namespace scenes
