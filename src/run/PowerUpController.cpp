#include "run/PowerUpController.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/random/Random.h"
#include "profile/comunication.h"
#include "run/GameController.h"
#include "run/RunTags.h"

void PowerUpController::Start() {
    text3D = object()->child(0);
    if (text3D) text3D->SetActive(false);
    // One layout per road look would line the gems up patch after patch; the shift breaks
    // that up. It is drawn once, so a recycled patch brings its gems back where they were.
    const float d = eng::Random::Range(-kShiftRange, kShiftRange);
    eng::Vec3& at = transform()->localPosition;
    at = eng::Vec3(at.x, 0.f, at.z + d);
}

void PowerUpController::OnTriggerEnter(eng::Collider& other) {
    if (!other.gameObject()->CompareTag(run_tags::kPlayer)) return;
    if (text3D) text3D->SetActive(true);
    const comunication* profile = comunication::InfoControl;
    if (profile && profile->qualityLevel >= 1 && Feedback) Feedback->PlayFeedbacks();
    if (GameController* gc = GameController::ins) {
        gc->curruntGemCount += 1;
        gc->UpdateGameplayUI();
        gc->PlaySoundFX("pickup");
    }
    // Each entry schedules a reset of its own; an earlier one still hides the label three
    // seconds after its own entry.
    Invoke("reset", kTextSeconds, [this] { reset(); });
}

void PowerUpController::reset() {
    if (!text3D) return;
    text3D->transform()->localPosition = eng::Vec3(0.f);
    text3D->SetActive(false);
}

void PowerUpController::Inspect(eng::Inspector& out) const {
    out.Field("text3D", text3D && text3D->activeSelf());
}
