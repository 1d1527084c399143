/*
 * Resets the live run's armour and counts at each fixed step, and the car's sideways position on a
 * timer the caller stores.
 */
#include "run/EndlessRun.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "run/CarController.h"
#include "run/GameController.h"

namespace {
// Well inside the off-road timer's five seconds.
constexpr double kRecentreSeconds = 4.0;
}  // namespace

void EndlessRun::KeepGoing(GameController& gc, double now, double& lastRecentre) {
    gc.curruntArmour = 1.f;
    gc.curruntGemCount = 0;
    gc.quarvelShashka = 0;
    // After a recentre at 10.0 the next waits until past 14.0.
    if (gc.carScr && now - lastRecentre > kRecentreSeconds) {
        gc.carScr->transform()->localPosition.x = 0.f;
        lastRecentre = now;
    }
}

void EndlessRun::FixedUpdate() {
    // ins stays null until the controller's Start, so earlier steps do nothing.
    if (GameController* gc = GameController::ins) KeepGoing(*gc, eng::Time::time, lastRecentre_);
}
