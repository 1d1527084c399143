/*
 * Assembles the garage scene in a fixed order: the profile, the sky, the garage controller, the
 * turntable with its base and camera, the controller's pictures and car names, and last the
 * panels, which get a controller that is already filled in. The showroom's car templates are built
 * once, when the first turntable asks for them, and shared by every later build of the scene. The
 * turntable and the controller hold pointers to templates and pictures rather than copies, so that
 * content has to stay in place while the scene lives.
 */
#include "scenes/GarageScene.h"

#include <string>

#include "content/CarModels.h"
#include "content/GarageArt.h"
#include "garage/MainMenuGarage.h"
#include "garage/Stage_Controller.h"
#include "platform/render/Render.h"
#include "scenes/CarTemplates.h"
#include "scenes/GarageSceneSettings.h"
#include "scenes/ProfileObject.h"

namespace scenes {
namespace {

namespace gs = garage_settings;

// The turntable shows the run's car models with their wheels on: each showroom template builds
// the car's model and puts a wheel on each of its wheel markers (child 1).
struct ShowroomCars {
    std::vector<eng::Template> category[4];
    std::vector<eng::Template> testDrive;
};

// The new template keeps a reference to car, not a copy, so car must stay alive and unmoved for as
// long as the result can be built. On build, the car's own function runs first, because the
// markers don't exist before it. A model without child 1 is left as it is, without wheels.
eng::Template WithWheels(const eng::Template& car) {
    return eng::Template{car.name, [&car](eng::SceneObject& root) {
                             car.build(root);
                             eng::SceneObject* markers = root.child(1);
                             if (!markers) return;
                             for (int k = 0; k < markers->transform()->childCount(); ++k) {
                                 auto* wheel = markers->child(k)->AddComponent<eng::MeshRenderer>();
                                 wheel->mesh = &content::Cars().wheel;
                                 wheel->bends = false;
                             }
                         }};
}

// A function-local static: filled on the first call and unchanged afterwards, so pointers into its
// vectors stay valid from one garage visit to the next.
const ShowroomCars& Showroom() {
    static const ShowroomCars cars = [] {
        ShowroomCars s;
        const CarTemplates& run = Cars();
        for (int c = 0; c < 4; ++c)
            for (const eng::Template& t : run.category[c]) s.category[c].push_back(WithWheels(t));
        for (const eng::Template& t : run.testDrive) s.testDrive.push_back(WithWheels(t));
        return s;
    }();
    return cars;
}

Stage_Controller* BuildTurntable(eng::World& w) {
    eng::SceneObject* base = w.CreateObject("TurntableBase");
    base->transform()->localPosition = gs::kBasePosition;
    base->transform()->localEulerAngles = gs::kBaseEuler;
    auto* baseMesh = base->AddComponent<eng::MeshRenderer>();
    baseMesh->mesh = &content::Garage().turntableBase;
    baseMesh->bends = false;

    eng::SceneObject* table = w.CreateObject("Turntable");
    table->transform()->localPosition = gs::kTurntablePosition;
    table->transform()->localEulerAngles = gs::kTurntableEuler;
    auto* stage = table->AddComponent<Stage_Controller>();
    stage->stageBase = base;
    stage->baseSpeed = gs::kBaseSpeed;
    stage->turnspeed = gs::kTurnSpeed;
    stage->speedRotation = gs::kSpeedRotation;
    const ShowroomCars& cars = Showroom();
    // Maps a category number to the stage's separately named lists: category 2 fills car3, in the
    // same order as the run's templates.
    std::vector<const eng::Template*>* arrays[4] = {&stage->car1, &stage->car2, &stage->car3, &stage->car4};
    for (int c = 0; c < 4; ++c)
        for (const eng::Template& t : cars.category[c]) arrays[c]->push_back(&t);
    for (const eng::Template& t : cars.testDrive) stage->tesDriveCars.push_back(&t);

    eng::SceneObject* camObj = w.CreateObject("GarageCamera");
    camObj->transform()->localPosition = gs::kCameraPosition;
    camObj->transform()->localEulerAngles = gs::kCameraEuler;
    auto* cam = camObj->AddComponent<eng::VirtualCamera>();
    cam->fieldOfView = gs::kCameraFieldOfView;
    stage->cam = cam;
    return stage;
}

// The category pictures lie in one flat run, four to a category, so picture 3 of category 2 is
// entry 2 * 4 + 3 = 11, and categoryCars needs at least 16 entries. The names form one list across
// the categories: if category 0 has three cars, the first car of category 1 is name 3. Test-drive
// cars add pictures but no names.
void WirePictures(MainMenuGarage& g) {
    const content::GarageArt& art = content::Garage();
    std::vector<const eng::Picture*>* sets[4] = {&g.c1Sprites, &g.c2Sprites, &g.c3Sprites, &g.c4Sprites};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) sets[c]->push_back(&art.categoryCars[c * 4 + i]);
    for (const eng::Picture& p : art.testDriveCars) g.c5Sprites.push_back(&p);
    // The offer names each car as the showroom does.
    for (int c = 0; c < 4; ++c)
        for (const eng::Template& t : Cars().category[c]) g.carNames.push_back(t.name);
}

}  // namespace

void BuildGarageScene(eng::World& world) {
    // The profile first: the garage reads it from its first frame on.
    BuildProfileObject(world);
    eng::RenderSettings::SetSkybox(&gs::kShowroomSky);

    eng::SceneObject* gObj = world.CreateObject("MainMenuGarage");
    auto* garage = gObj->AddComponent<MainMenuGarage>();
    garage->privacyURL = std::string(gs::kPrivacyURL);
    garage->termsURL = std::string(gs::kTermsURL);
    for (std::string_view m : gs::kQuitMessages) garage->quitMessages.emplace_back(m);
    garage->stageController = BuildTurntable(world);
    WirePictures(*garage);
    BuildGaragePanels(world, *garage);
}

}  // namespace scenes
