#include "run/Traffic_PickUps.h"

#include "platform/core/SceneObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/text/TextLine.h"
#include "run/RunTags.h"

namespace {
constexpr std::string_view kDashes = "---------------------------";
}  // namespace

void Traffic_PickUps::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag(run_tags::kPlayer)) return;
    enterInTrigger = true;
    Effect_PickUp();
    eng::Log::Info(eng::TextLine() << kDashes << "player trigger Enter here!" << enterInTrigger);
}

void Traffic_PickUps::OnTriggerExit(eng::Collider& other) {
    if (!other.gameObject()->CompareTag(run_tags::kPlayer) || !enterInTrigger) return;
    eng::Log::Info(eng::TextLine() << kDashes << "player trigger Exit here!");
    Effect_PickUp();
}

void Traffic_PickUps::Effect_PickUp() {
    eng::Log::Info(eng::TextLine() << kDashes << "Pickup Function called!");
    if (!Effect) return;
    // The zone's place on its patch, read as a place in the world: the effect shows at the
    // same spot ahead of the car wherever the patch has got to, and does not ride with it.
    const eng::Vec3 at = transform()->localPosition + eng::Vec3(0.f, kEffectHeight, 0.f);
    eng::Engine::Current().Get<eng::ObjectPool>().Spawn(*Effect, at, eng::Quat(1.f, 0.f, 0.f, 0.f));
}

void Traffic_PickUps::Inspect(eng::Inspector& out) const { out.Field("enterInTrigger", enterInTrigger); }
