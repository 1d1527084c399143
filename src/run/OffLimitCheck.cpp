/*
 * Time adds up from each enabling and drives the gauge, and the car's state is looked at only once
 * kGraceSeconds have passed.
 */
#include "run/OffLimitCheck.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "run/CarController.h"
#include "run/GameController.h"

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
    // Hiding the object also stops this timer, and OnEnable zeroes it for the next warning.
    if (carSrc && carSrc->isInLimit) {
        object()->SetActive(false);
    } else if (GameController::ins) {
        GameController::ins->ChangeScreens("fail");
    }
}

void OffLimitCheck::Inspect(eng::Inspector& out) const { out.Field("limit", limit); }
