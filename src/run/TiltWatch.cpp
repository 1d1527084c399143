#include "run/TiltWatch.h"

#include "run/GameController.h"

#include "platform/core/SceneObject.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Notices.h"
#include "profile/comunication.h"

namespace {
const eng::StaticReset resetInstance([] { TiltWatch::instance = nullptr; });

using eng::Show;
}  // namespace

void TiltWatch::Start() {
    instance = this;
    const comunication* p = comunication::InfoControl;
    watching_ = p && p->isTiltControl;
    // Real time: the run opens on its target panel with game time standing still.
    startedAt_ = eng::Time::unscaledTime;
    readingsAtStart_ = eng::Input::accelerometerReadings();
}

void TiltWatch::Update() {
    if (!watching_) return;
    const bool heard = eng::Input::accelerometerReadings() != readingsAtStart_;
    if (heard) {
        if (standIn_) {
            eng::Log::Info("The motion sensor speaks again: tilt steers");
            StandIn(false);
        }
        // Tilt has been heard this run: from here on it steers, as the player chose.
        watching_ = false;
        return;
    }
    if (!standIn_ && eng::Time::unscaledTime - startedAt_ >= silenceSeconds) {
        eng::Log::Info("No reading from the motion sensor since the run started: the buttons steer");
        StandIn(true);
    }
}

void TiltWatch::OnDestroy() {
    if (instance == this) instance = nullptr;
    // The notice is this run's: it goes with it.
    if (standIn_ && eng::Engine::HasCurrent()) eng::Engine::Current().Get<eng::Notices>().Clear(kNoticeId);
}

void TiltWatch::StandIn(bool on) {
    standIn_ = on;
    if (gameController) {
        Show(gameController->controlBtnTilt, !on);
        Show(gameController->controlBtnLeft, on);
        Show(gameController->controlBtnRight, on);
        Show(gameController->controlBtnBrake, on);
    }
    eng::Notices& notices = eng::Engine::Current().Get<eng::Notices>();
    if (on) notices.Post(kNoticeId, noticeText);
    else notices.Clear(kNoticeId);
}
