#include "run/OffLimitCheck.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "run/CarController.h"
#if __has_include("run/GameController.h")
#include "run/GameController.h"
#define OVERTAKE_HAS_RUN_CONTROLLER 1
#endif

void OffLimitCheck::OnEnable() { ResetTimer(); }

void OffLimitCheck::OnDisable() { ResetTimer(); }

void OffLimitCheck::ResetTimer() {
    limit = 0.f;
    if (img) img->SetFill(0.f);
}

void OffLimitCheck::Update() {
    limit += eng::Time::deltaTime;
    if (img) img->SetFill(limit / kGraceSeconds);
    if (limit <= kGraceSeconds) return;
    if (carSrc && carSrc->isInLimit) {
        object()->SetActive(false);
    } else {
#if OVERTAKE_HAS_RUN_CONTROLLER
        if (GameController::ins) GameController::ins->ChangeScreens("fail");
#endif
    }
}

void OffLimitCheck::Inspect(eng::Inspector& out) const { out.Field("limit", limit); }
