// The run's screens, counters and outcome: the second half of GameController.
#include <initializer_list>
#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "boot/LoadingScreenManager.h"
#include "garage/MainMenuGarage.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/text/TextLine.h"
#include "boot/SceneIndex.h"
#include "profile/FuelRule.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"
#include "run/CarController.h"
#include "run/GameController.h"
#include "run/GameplayUIAnim.h"
#include "run/Level_Generator.h"
#include "run/RunWatch.h"

namespace {

constexpr float kTargetPanelSeconds = 2.8f;
constexpr const char* kFailArmourGone = "Your armour is gone.";
constexpr const char* kFailOffRoad = "Off the road for too long.";

using eng::Show;

// The label at a child path below a panel (child 1 -> child 2 -> child 0 is {1, 2, 0}).
eng::Text* TextAt(eng::SceneObject* root, std::initializer_list<int> path) {
    for (int i : path) {
        if (!root) return nullptr;
        root = root->child(i);
    }
    return root ? root->GetComponent<eng::Text>() : nullptr;
}

}  // namespace

void GameController::SetText(eng::Text* label, std::string_view text) {
    if (label) label->SetText(text);
}

const GameController::Screen GameController::kScreens[] = {
    {"target", &GameController::ScreenTarget}, {"game", &GameController::ScreenGame},
    {"pause", &GameController::ScreenPause},   {"win", &GameController::ScreenWin},
    {"fail", &GameController::ScreenFail},     {"garage", &GameController::ScreenGarage},
    {"replay", &GameController::ScreenReplay}, {"double", &GameController::ScreenDouble},
};

namespace {

// Screens that go on with the run or end it: none of them applies once it has ended.
bool GoesOnOrEnds(std::string_view sName) {
    return sName == "target" || sName == "game" || sName == "pause" || sName == "win" || sName == "fail";
}

const char* EndName(GameController::RunEnd e) {
    return e == GameController::RunEnd::Won ? "won" : "lost";
}

}  // namespace

void GameController::ChangeScreens(std::string_view sName) {
    // The first outcome stands: a fatal hit in the physics step that won the run (or a late
    // gem after a fail) must not replace the screen of a run already banked and saved.
    if (runEnd_ != RunEnd::None && GoesOnOrEnds(sName)) {
        if ((sName == "win" && runEnd_ != RunEnd::Won) || (sName == "fail" && runEnd_ == RunEnd::Won))
            eng::Log::Warning(std::string("Run already ") + EndName(runEnd_) + "; screen \"" + std::string(sName) +
                              "\" ignored");
        return;
    }
    Show(gamePlay_Panel, false);
    Show(pause_Panel, false);
    Show(winner_Panel, false);
    Show(failed_Panel, false);
    for (const Screen& s : kScreens) {
        if (s.name == sName) {
            (this->*s.apply)();
            return;
        }
    }
}

void GameController::ScreenTarget() {
    Show(targetPanel, true);
    StartRoutine(TargetPanelDelay());
}

eng::Routine GameController::TargetPanelDelay() {
    eng::Time::timeScale = 0.f;
    co_await eng::WaitForSeconds{kTargetPanelSeconds};
    Show(targetPanel, false);
}

void GameController::ScreenGame() {
    eng::Time::timeScale = 1.f;
    Show(gamePlay_Panel, true);
    if (paused_) {
        // What the controls left behind the pause: a steering button or the brake let go of
        // while the panel was up must not still be steering or braking now.
        paused_ = false;
        eng::Log::Info("Run resumed: steering " + numtext::Num(xIn) + ", track speed " +
                       numtext::Num(trackScr ? trackScr->moveSpeed : 0.f));
    }
    RequestInterstitialAd();
}

void GameController::ScreenPause() {
    StopCarSounds(false);
    PlaySoundFX("pause");
    eng::Time::timeScale = 0.f;
    comunication* p = Profile();
    const int missionGems = p ? p->missionGems : 0;
    const int missionOvertakes = p ? p->missionOvertakes : 0;
    SetText(TextAt(pause_Panel, {1, 1, 0}), numtext::Num(curruntGemCount) + "/" + numtext::Num(missionGems));
    SetText(TextAt(pause_Panel, {1, 2, 0}),
            numtext::Num(curruntOvertakeCount) + "/" + numtext::Num(missionOvertakes));
    Show(pause_Panel, true);
    paused_ = true;
    eng::Log::Info("Intersitial ad call 1");
    RequestInterstitialAd();
}

void GameController::ScreenWin() {
    runEnd_ = RunEnd::Won;
    if (carScr) carScr->isGameOver = true;
    StopCarSounds(true);
    StopPowerUpTick();
    comunication* p = Profile();
    if (p && p->audioMgr) p->audioMgr->CreateWinnerSFX();
    eng::Time::timeScale = 0.f;
    const int level = p ? p->playerLevel : 0;
    SetText(TextAt(winner_Panel, {1, 0}), "Congratulations you have successfully completed Level " +
                                              numtext::Num(level) + "\n" + numtext::Num(curruntGemCount));
    SetText(TextAt(winner_Panel, {1, 1, 0}), numtext::Num(curruntGemCount));
    SetText(TextAt(winner_Panel, {1, 2, 0}), numtext::Num(curruntOvertakeCount));
    // The message's number is the lane gems the win banks; the panel shows it on a line that
    // says so (the message label shows its first line only).
    SetText(winGemsThisRun, "Gems this run: " + numtext::Num(curruntGemCount));
    if (p) {
        p->totalGemCount = eng::AddSaturated(p->totalGemCount, curruntGemCount);
        p->playerLevel = eng::AddSaturated(p->playerLevel, 1);
        eng::Log::Info("Winner New Level: " + numtext::Num(p->playerLevel));
        p->Save();
    }
    ShowResults(winResults, p ? p->playerLevel : 0);
    Show(winner_Panel, true);
}

void GameController::ScreenFail() {
    // The hit that used the armour up says so; the only other way a run fails is the off-road
    // warning running out.
    runEnd_ = armourGone_ ? RunEnd::ArmourGone : RunEnd::OffRoad;
    if (carScr) carScr->isGameOver = true;
    StopCarSounds(true);
    StopPowerUpTick();
    PlaySoundFX("lose");
    eng::Time::timeScale = 0.f;
    comunication* p = Profile();
    SetText(failedReason, runEnd_ == RunEnd::ArmourGone ? kFailArmourGone : kFailOffRoad);
    SetText(failedGems, numtext::Num(quarvelShashka + curruntGemCount));
    SetText(failedPasses, numtext::Num(curruntOvertakeCount));
    Show(retryFuelPopup, false);
    eng::Log::Info(std::string("Run over: ") + (runEnd_ == RunEnd::ArmourGone ? "armour gone" : "off the road too long") +
                   " | gems: " + numtext::Num(quarvelShashka + curruntGemCount) + " | passes: " + numtext::Num(curruntOvertakeCount));
    ShowResults(failResults, p ? p->playerLevel : 0);
    Show(failed_Panel, true);
}

void GameController::Btn_Retry() {
    comunication* p = Profile();
    // One run, one unit of fuel: a second press while the first is on its way does nothing.
    if (!p || retryPending_ || runEnd_ == RunEnd::None) return;
    if (!fuel_rule::CanStart(p->totalFuelCount)) {
        eng::Log::Info("Retry refused: fuel " + numtext::Num(p->totalFuelCount) + ", a run needs " +
                       numtext::Num(fuel_rule::kToStart));
        PlaySoundFX("fuel");
        Show(retryFuelPopup, true);
        return;
    }
    retryPending_ = true;
    p->totalFuelCount -= fuel_rule::kPerRun;
    p->Save();
    eng::Log::Info("Retry: scene " + numtext::Num(curruntSceneID) + " again, fuel left " + numtext::Num(p->totalFuelCount));
    PlaySoundFX("start");
    eng::Time::timeScale = 1.f;
    LeaveRun(curruntSceneID);
}

void GameController::CloseFuelPopup() {
    PlaySoundFX("click");
    Show(retryFuelPopup, false);
}

void GameController::ScreenGarage() {
    PlaySoundFX("garage");
    eng::Time::timeScale = 1.f;
    LeaveRun(scene_index::kGarage);
}

void GameController::ScreenReplay() {
    PlaySoundFX("click");
    eng::Time::timeScale = 1.f;
    comunication* p = Profile();
    if (!p || p->playerLevel < 1) {
        LeaveRun(scene_index::kGarage);
        return;
    }
    p->playerLevel = eng::AddSaturated(p->playerLevel, 1);
    p->Save();
    // The last track has no next one behind it: the tour starts over at the first track
    // rather than leaving the player on an empty screen.
    int next = curruntSceneID + 1;
    if (next >= eng::Engine::Current().scenes().sceneCount()) next = firstRunScene;
    LeaveRun(next);
}

void GameController::ScreenDouble() { RequestInterstitialAd(); }

void GameController::ShowMissionCounters() {
    comunication* p = Profile();
    SetText(gemsCounter, eng::TextLine() << quarvelShashka + curruntGemCount << "/" << (p ? p->missionGems : 0));
    SetText(overtakeCounter, eng::TextLine() << curruntOvertakeCount << " / " << (p ? p->missionOvertakes : 0));
}

void GameController::UpdateGameplayUI() {
    if (runEnd_ != RunEnd::None) return;  // contacts later in the step that ended the run
    const int shown = quarvelShashka + curruntGemCount;
    eng::Log::Info(eng::TextLine() << "Bonus gems: " << quarvelShashka << " | shown: " << shown << " | gems: "
                                   << curruntGemCount);
    ShowMissionCounters();
    const int a = shown + curruntOvertakeCount;
    curruntCollectableItems = static_cast<float>(a);
    if (a >= 1) {
        const float ratio = static_cast<float>(a) / totalCollectableItems;
        if (levelBar) levelBar->SetFill(ratio);
        if (ratio >= 1.f) {
            eng::Log::Info("+++++++++++++++++++++++++++++++++++++inter win ad call");
            ChangeScreens("win");
        }
    }
    if (GPUI_Anim) GPUI_Anim->StartGemBlink();
}

void GameController::UpdateHurdleUI(bool isHurdle) {
    if (runEnd_ != RunEnd::None) return;
    if (carScr) carScr->CarFeedbackCall(isHurdle);
    comunication* p = Profile();
    if (isHurdle) {
        score.Hit();
        curruntArmour -= armourStrength;
        if (armourhBar) armourhBar->SetFill(curruntArmour);
        if (curruntArmour > 0.f) {
            PlaySoundFX("hit");
        } else {
            eng::Log::Info("+++++++++++++++++++++++++++++++++++++inter fail ad call");
            armourGone_ = true;
            ChangeScreens("fail");
            RequestRewardedAd();
        }
        return;
    }
    const int missionOvertakes = p ? p->missionOvertakes : 0;
    if (missionOvertakes > 0 && curruntOvertakeCount < missionOvertakes) {
        ++curruntOvertakeCount;
        ShowMissionCounters();
        PlaySoundFX("overtake");
    }
    // Every pass scores, also past the mission's target; the mission counts only its own. After
    // the pass's own sound, so that a chain's rising whoosh is the one that plays.
    ScorePass();
}

void GameController::PlaySoundFX(std::string_view sName) {
    if (comunication* p = Profile(); p && p->audioMgr) p->audioMgr->PlaySFX(sName);
}

void GameController::DoubleGems() {
    PlaySoundFX("click");
    eng::Log::Info("---------------------------gharaki DoubleGems");
    RequestRewardedAd();
}

void GameController::PlayInterstitialAd() { RequestInterstitialAd(); }

void GameController::StopCarSounds(bool engineToo) {
    if (!carScr) return;
    if (engineToo && carScr->carAud) carScr->carAud->Stop();
    if (carScr->skidAud) carScr->skidAud->Stop();
}

// A run opened without the boot scene (tests, --scene) has no ads manager: it shows no adverts,
// as it does whenever no advert is ready. A watched run shows none either: the recording saw
// its adverts' frames go by without it.
void GameController::RequestInterstitialAd() {
    if (AdsManager::instance && !RunWatch::watching()) AdsManager::instance->showInterstitialAutoAd();
}

void GameController::RequestRewardedAd() {
    if (AdsManager::instance && !RunWatch::watching()) AdsManager::instance->showRewardedAutoAd();
}

// Through the loading screen, which ends in scene levelNum + 1.
void GameController::LeaveRun(int scene) { LoadingScreenManager::LoadScene(scene_index::LoadingTo(scene)); }
