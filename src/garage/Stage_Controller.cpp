#include "garage/Stage_Controller.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"

void Stage_Controller::CarSelection(int carCatagory, int carIndex) {
    eng::World& w = object()->world();
    for (eng::Transform* child : transform()->children()) w.Destroy(child->object());

    const std::vector<const eng::Template*>* templates = nullptr;
    switch (carCatagory) {
    case 0: templates = &car1; break;
    case 1: templates = &car2; break;
    case 2: templates = &car3; break;
    case 3: templates = &car4; break;
    case 4: templates = &tesDriveCars; break;
    default: return;
    }
    // The scene's tabs and buttons pass only indices it holds templates for; a slip there
    // shows an empty turntable rather than reading past the array.
    if (carIndex < 0 || carIndex >= static_cast<int>(templates->size()) || !(*templates)[carIndex]) {
        eng::Log::Warning("Stage_Controller: no car template " + std::to_string(carIndex) + " in category " +
                          std::to_string(carCatagory));
        return;
    }
    eng::SceneObject* shown = w.Instantiate(*(*templates)[carIndex], transform()->position(), transform()->rotation(),
                                            transform());
    shown->transform()->localScale = eng::Vec3(1.f);
}

void Stage_Controller::Update() {
    if (eng::Input::touchCount() > 0) {
        const eng::Touch touch = eng::Input::GetTouch(0);
        switch (touch.phase) {
        case eng::TouchPhase::Began:
            _startingPosition = touch.position.x;
            break;
        case eng::TouchPhase::Moved:
            // The start point stays put: the finger's side of it sets the direction, the speed
            // is constant.
            if (_startingPosition > touch.position.x)
                transform()->Rotate(eng::Vec3(0.f, 1.f, 0.f), -turnspeed * eng::Time::deltaTime, eng::Space::Self);
            else if (_startingPosition < touch.position.x)
                transform()->Rotate(eng::Vec3(0.f, 1.f, 0.f), turnspeed * eng::Time::deltaTime, eng::Space::Self);
            break;
        case eng::TouchPhase::Ended:
            eng::Log::Info("Touch Phase Ended.");
            break;
        default:
            break;
        }
    }
    if (stageBase)
        stageBase->transform()->Rotate(eng::Vec3(0.f, 0.f, 1.f), baseSpeed * eng::Time::deltaTime, eng::Space::Self);
}

void Stage_Controller::Inspect(eng::Inspector& out) const {
    out.Field("baseSpeed", baseSpeed);
    out.Field("turnspeed", turnspeed);
    out.Field("_startingPosition", _startingPosition);
}

// The base and camera the scene built, and a template list for every category it offers.
void Stage_Controller::CheckWiring(eng::Wiring& w) const {
    w.Need(stageBase, "stageBase");
    w.Need(cam, "cam");
    w.NeedAll(car1, "car1");
    w.NeedAll(car2, "car2");
    w.NeedAll(car3, "car3");
    w.NeedAll(car4, "car4");
    w.NeedAll(tesDriveCars, "tesDriveCars");
}
