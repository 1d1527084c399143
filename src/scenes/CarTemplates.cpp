/*
 * Wraps each car model in a template whose builder makes the body and the wheel markers under the
 * spawned root. The first call of Cars builds the whole set.
 */
#include "scenes/CarTemplates.h"

#include "content/CarModels.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

namespace scenes {
namespace {

// The builder keeps a reference to the model, not a copy, so the model must outlive the template.
eng::Template CarTemplate(const content::CarModel& model) {
    return eng::Template{model.name, [&model](eng::SceneObject& root) {
                             eng::World& w = root.world();
                             eng::SceneObject* body = w.CreateObject("Body", root.transform());
                             body->AddComponent<eng::MeshRenderer>()->mesh = &model.body;
                             eng::SceneObject* markers = w.CreateObject("WheelMarkers", root.transform());
                             // Index i ties a position to its name below, so both lists must keep
                             // the same order.
                             const eng::Vec3 at[4] = {model.wheelFL, model.wheelFR, model.wheelRL, model.wheelRR};
                             const char* names[4] = {"FL", "FR", "RL", "RR"};
                             for (int i = 0; i < 4; ++i)
                                 w.CreateObject(names[i], markers->transform())->transform()->localPosition = at[i];
                         }};
}

CarTemplates Build() {
    const content::CarModels& models = content::Cars();
    CarTemplates t;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 4; ++i) t.category[c].push_back(CarTemplate(models.Category(c, i)));
    // Looping by value would leave each template pointing at a dead copy.
    for (const content::CarModel& m : models.testDriveCars) t.testDrive.push_back(CarTemplate(m));
    return t;
}

}  // namespace

const CarTemplates& Cars() {
    static const CarTemplates templates = Build();
    return templates;
}

}  // namespace scenes
