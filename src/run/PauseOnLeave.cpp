/*
 * Lifecycle events and the back key both go through OnGameScreen before asking for the pause
 * screen, so a second trigger while the pause panel shows does nothing.
 */
#include "run/PauseOnLeave.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "run/CarController.h"
#include "run/GameController.h"

void PauseOnLeave::OnEnable() {
    subscription_ = eng::Engine::Current().Get<eng::Lifecycle>().Subscribe([this](eng::LifecycleEvent e) { Leave(e); });
}

void PauseOnLeave::OnDisable() {
    if (subscription_) eng::Engine::Current().Get<eng::Lifecycle>().Unsubscribe(subscription_);
    // Zero stands for no subscription, so a repeated disable doesn't unsubscribe twice.
    subscription_ = 0;
}

bool PauseOnLeave::OnGameScreen() const {
    const GameController* gc = gameController;
    // A missing controller or game panel counts as not playing, which lets callers use
    // gameController unchecked after a true result.
    if (!gc || !gc->gamePlay_Panel || !gc->gamePlay_Panel->activeInHierarchy()) return false;
    if (gc->pause_Panel && gc->pause_Panel->activeInHierarchy()) return false;
    return !(gc->carScr && gc->carScr->isGameOver);
}

void PauseOnLeave::Leave(eng::LifecycleEvent e) {
    if (e != eng::LifecycleEvent::FocusLost && e != eng::LifecycleEvent::Hidden) return;
    if (OnGameScreen()) gameController->ChangeScreens("pause");
}

void PauseOnLeave::Update() {
    if (eng::Input::backKeyDown() && OnGameScreen()) gameController->ChangeScreens("pause");
}
