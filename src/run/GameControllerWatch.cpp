// Watching the run again, and sharing it: a fourth part of GameController.
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/UI.h"
#include "run/GameController.h"
#include "run/RunWatch.h"

namespace {
constexpr const char* kWatchedText = "THE RUN ENDED HERE";
// The page's address plays a recording only on a visit with the test switch, which keeps the
// visit's store apart from the player's.
constexpr const char* kShareQuery = "test&watch=";
}  // namespace

void GameController::ShowWatchButtons() {
    const bool canWatch = RunWatch::last() && !RunWatch::watching();
    const bool canShare = canWatch && eng::Engine::Current().host().CanShareLinks();
    for (eng::SceneObject* b : watchButtons) eng::Show(b, canWatch);
    for (eng::SceneObject* b : shareButtons) eng::Show(b, canShare);
    if (RunWatch::watching()) SetText(watchStatus, kWatchedText);
}

void GameController::Btn_Watch() {
    const RunRecording* rec = RunWatch::last();
    if (!rec || RunWatch::watching()) return;
    PlaySoundFX("click");
    if (!RunWatch::Begin(*rec)) eng::Log::Warning("Watch refused: no live profile to play it on");
}

void GameController::Btn_Share() {
    const RunRecording* rec = RunWatch::last();
    if (!rec || RunWatch::watching()) return;
    PlaySoundFX("click");
    eng::Engine::Current().host().CopyLink(kShareQuery + rec->Text());
}

void GameController::Btn_LeaveWatch() {
    if (!RunWatch::watching()) return;
    PlaySoundFX("click");
    RunWatch::Leave();
}
