// The garage's start-up, its screen switch, the back key and quit panel, the privacy popup, the
// settings screen, the steady button and the start of a run.
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "ads/AdsManager.h"
#include "audio/SoundManager.h"
#include "boot/LoadingScreenManager.h"
#include "garage/MainMenuGarage.h"
#include "run/RunWatch.h"
#include "garage/Stage_Controller.h"
#include "platform/app/Application.h"
#include "platform/audio/Audio.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/random/Random.h"
#include "boot/SceneIndex.h"
#include "profile/FuelRule.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"

namespace {

constexpr float kMusicVolumeShare = 0.5f;  // music plays at half the effects' volume

// The label on a settings slider's handle: the slider's child 1, its child 0, its child 0.
eng::Text* HandleLabel(eng::Slider* s) {
    if (!s) return nullptr;
    eng::SceneObject* o = s->object()->child(1);
    o = o ? o->child(0) : nullptr;
    o = o ? o->child(0) : nullptr;
    return o ? o->GetComponent<eng::Text>() : nullptr;
}

void SetLabel(eng::Text* t, std::string_view text) {
    if (t) t->SetText(text);
}

using eng::Show;

// The quality label of a level; nullptr for a level that has none.
const char* QualityName(int level) {
    switch (level) {
    case 0: return "LOW";
    case 1: return "Med";
    case 2: return "High";
    default: return nullptr;
    }
}

}  // namespace

void MainMenuGarage::Start() {
    // The buttons' own colours, before any of them is drawn unusable.
    auto colours = [](const std::vector<eng::Button*>& buttons, std::vector<eng::Color>& out) {
        out.clear();
        for (eng::Button* b : buttons) {
            eng::Image* img = b ? b->GetComponent<eng::Image>() : nullptr;
            out.push_back(img ? img->color : eng::Color::White());
        }
    };
    colours(dayButtons, dayButtonColours);
    colours(advertButtons, advertButtonColours);
    colours(refillButtons, refillButtonColours);
    ChangeScreen(eng::Prefs::GetInt(garage_names::kPrivacyKey, 0) == 1 ? "main" : "privacy");
    DailyCheck();
    DrawCarStats();
    SetCarPrices();
    steadyBtnAnim = steadyButtonPanel ? steadyButtonPanel->GetComponent<eng::Animator>() : nullptr;
    UpdateFuelCounter();
    comunication* p = comunication::InfoControl;
    if (p && (p->catID < 0 || p->catID > garage_names::kLastCategory)) {
        // A category the catalogue does not have would leave the turntable empty and offer a
        // car that does not exist; the first car is always there.
        eng::Log::Warning("Garage: the saved car category " + numtext::Num(p->catID) +
                          " does not exist; showing category 0, car 0");
        p->catID = 0;
        p->carID = 0;
    }
    Btn_CarCatagorySelection(p ? p->catID : 0);
    RefreshGemCounter();
    if (p && p->audioMgr) p->audioMgr->PlayMusic(true);
    UpdateCarStat();
    eng::SceneObject* content = quitPanel ? quitPanel->child(1) : nullptr;
    eng::SceneObject* message = content ? content->child(1) : nullptr;
    quitMessageTxt = message ? message->GetComponent<eng::Text>() : nullptr;
    RefreshDayButtons();
    RefreshAdvertButtons();
    RefreshFuelButtons();
    // A shared run waits for the first garage, where the profile is live, and plays at once.
    RunWatch::BeginQueued();
}

void MainMenuGarage::Update() {
    if (eng::Input::backKeyDown()) {
        // Back closes a screen of the garage; only the main menu and the privacy popup ask
        // whether to quit, and back on the quit panel is its NO.
        const Screen* screen = FindScreen(currentScreen);
        switch (screen ? screen->back : Back::ToMain) {
        case Back::AnswerNo: Btn_Quit(false); break;
        case Back::AskToQuit: ChangeScreen("quit"); break;
        case Back::ToMain: ChangeScreen("main"); break;
        }
    }
    RefreshAdvertButtons();
}

void MainMenuGarage::OnDestroy() {
    // A video that reports after the garage has gone has no one to reward.
    if (AdsManager::instance) AdsManager::instance->CancelReward();
}

void MainMenuGarage::RefreshGemCounter() {
    comunication* p = comunication::InfoControl;
    if (txtGemCounter && p) txtGemCounter->SetText(numtext::Grouped(p->totalGemCount));
}

// The fixed screens, then one power-up screen per row of the power-up table.
std::span<const MainMenuGarage::Screen> MainMenuGarage::Screens() {
    static constexpr Screen kFixed[] = {
        {"main", &MainMenuGarage::mainMenuPanel, "mainMenuPanel", -1, Back::AskToQuit, nullptr},
        {"privacy", &MainMenuGarage::privacyPolicyPopup, "privacyPolicyPopup", -1, Back::AskToQuit, nullptr},
        {"fuel", &MainMenuGarage::fuelPopup, "fuelPopup", -1, Back::ToMain, nullptr},
        {"quit", &MainMenuGarage::quitPanel, "quitPanel", -1, Back::AnswerNo, &MainMenuGarage::EnterQuit},
        {"setting", &MainMenuGarage::settingPanel, "settingPanel", -1, Back::ToMain, &MainMenuGarage::LoadSettingsSliders},
        {"reward", &MainMenuGarage::dailyRewardPanel, "dailyRewardPanel", -1, Back::ToMain, &MainMenuGarage::RefreshDayButtons},
        {"shop", &MainMenuGarage::shopPanel, "shopPanel", -1, Back::ToMain, nullptr},
        {"lock", &MainMenuGarage::unlockCarPanel, "unlockCarPanel", -1, Back::ToMain, &MainMenuGarage::EnterLock},
    };
    constexpr std::size_t kFixedCount = std::size(kFixed);
    static constexpr std::array<Screen, kFixedCount + kPowerUpCount> kAll = [] {
        std::array<Screen, kFixedCount + kPowerUpCount> out{};
        for (std::size_t i = 0; i < kFixedCount; ++i) out[i] = kFixed[i];
        for (int id = 0; id < kPowerUpCount; ++id)
            out[kFixedCount + static_cast<std::size_t>(id)] = {kPowerUps[id].screen, &MainMenuGarage::powerUpPanel, "powerUpPanel", id,
                                                               Back::ToMain, nullptr};
        return out;
    }();
    return kAll;
}

const MainMenuGarage::Screen* MainMenuGarage::FindScreen(std::string_view sName) {
    for (const Screen& s : Screens())
        if (s.name == sName) return &s;
    return nullptr;
}

bool MainMenuGarage::IsScreen(std::string_view sName) { return FindScreen(sName) != nullptr; }

void MainMenuGarage::ChangeScreen(std::string_view sName) {
    currentScreen = sName;
    RefreshGemCounter();
    UpdateFuelCounter();
    for (const Screen& s : Screens()) Show(this->*s.panel, false);
    for (eng::SceneObject* box : powerUpBoxes) Show(box, false);
    // A name no row has leaves every panel hidden; back from there goes to the main menu.
    const Screen* screen = FindScreen(sName);
    if (!screen) return;
    if (screen->enter) (this->*screen->enter)();
    if (screen->powerUp >= 0) EnterPowerUp(screen->powerUp);
    Show(this->*screen->panel, true);
    RefreshFuelButtons();
}

void MainMenuGarage::EnterQuit() {
    // Start() finds the label after its first screen; a back press cannot come earlier.
    if (quitMessageTxt && !quitMessages.empty()) {
        const int k = eng::Random::Range(0, static_cast<int>(quitMessages.size()));
        quitMessageTxt->SetText(quitMessages[k]);
    }
}

void MainMenuGarage::EnterPowerUp(int id) {
    const auto i = static_cast<std::size_t>(id);
    const PowerUp& row = kPowerUps[i];
    eng::SceneObject* box = powerUpBoxes[i];
    comunication* p = comunication::InfoControl;
    eng::Text* label = box && box->child(0) ? box->child(0)->GetComponent<eng::Text>() : nullptr;
    const std::string name(row.name);
    if (label && p)
        label->SetText(name + " Power Up can make your car speed 50 % less than normal for " + numtext::Num(row.seconds) +
                       " sec.\n\nYour Total " + name + " Power Ups : " + numtext::Num(p->powerUpCounts[i]) + "\nBUY " + name +
                       " in " + numtext::Num(row.price) + " Gems");
    Show(box, true);
}

void MainMenuGarage::EnterLock() {
    // The offer view, not the result of the last unlock.
    if (unlockCarPanel) {
        Show(unlockCarPanel->child(1), true);
        Show(unlockCarPanel->child(2), false);
    }
}

void MainMenuGarage::LoadSettingsSliders() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    // What the screen shows is what is in force: the profile's volume and quality are applied
    // as it opens, not only once a slider moves. The music is left as the sound manager set it
    // (from the same volume): only a move of the slider gives it the slider's share, so opening
    // the screen never changes what is heard.
    if (p->audioMgr && p->audioMgr->sfxAudio) p->audioMgr->sfxAudio->volume = p->MasterVolume;
    eng::QualitySettings::SetQualityLevel(p->qualityLevel, true);
    // The sliders only show the profile here; their change handlers would write it straight back.
    if (volumeSlider) volumeSlider->SetValueWithoutNotify(p->MasterVolume);
    if (vibrationSlider) vibrationSlider->SetValueWithoutNotify(p->isVibration ? 1.f : 0.f);
    SetLabel(HandleLabel(vibrationSlider), p->isVibration ? "ON" : "OFF");
    if (controlsSlider) controlsSlider->SetValueWithoutNotify(p->isTiltControl ? 1.f : 0.f);
    SetLabel(HandleLabel(controlsSlider), p->isTiltControl ? "Tilt" : "Tap");
    if (const char* name = QualityName(p->qualityLevel)) {
        if (qualitySlider) qualitySlider->SetValueWithoutNotify(static_cast<float>(p->qualityLevel));
        SetLabel(HandleLabel(qualitySlider), name);
    }
}

void MainMenuGarage::Btn_Quit(bool isQuit) {
    if (isQuit) {
        if (comunication* p = comunication::InfoControl) p->Save();
        eng::Application::Quit();
    } else {
        // A player who has not answered the privacy popup is taken back to it, not past it.
        ChangeScreen(eng::Prefs::GetInt(garage_names::kPrivacyKey, 0) == 1 ? "main" : "privacy");
    }
}

void MainMenuGarage::Slider_Volume(int id) {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    switch (id) {
    case 0: {
        if (!volumeSlider) return;
        const float v = volumeSlider->value();
        p->MasterVolume = v;
        if (p->audioMgr) {
            if (p->audioMgr->musicAudio) p->audioMgr->musicAudio->volume = v * kMusicVolumeShare;
            if (p->audioMgr->sfxAudio) p->audioMgr->sfxAudio->volume = v;
        }
        break;
    }
    case 1: {
        if (!vibrationSlider) return;
        const bool on = vibrationSlider->value() != 0.f;
        p->isVibration = on;
        SetLabel(HandleLabel(vibrationSlider), on ? "ON" : "OFF");
        break;
    }
    case 2: {
        if (!controlsSlider) return;
        const bool tilt = controlsSlider->value() != 0.f;
        p->isTiltControl = tilt;
        SetLabel(HandleLabel(controlsSlider), tilt ? "Tilt" : "Tap");
        break;
    }
    case 3: {
        if (!qualitySlider) return;
        const int level = static_cast<int>(std::trunc(qualitySlider->value()));
        p->qualityLevel = level;
        eng::QualitySettings::SetQualityLevel(level, true);
        if (const char* name = QualityName(level)) SetLabel(HandleLabel(qualitySlider), name);
        break;
    }
    default:
        break;
    }
}

void MainMenuGarage::Btn_SaveSettings() {
    comunication* p = comunication::InfoControl;
    // Not stored: the settings screen stays (the notice says why) and SAVE can be pressed again.
    if (p && !p->Save()) {
        PlaySoundFX("fail");
        return;
    }
    ChangeScreen("main");
    PlaySoundFX("success");
}

void MainMenuGarage::BtnAcceptPrivacy(int i) {
    switch (i) {
    case 0: eng::Application::OpenURL(privacyURL); break;
    case 1: eng::Application::OpenURL(termsURL); break;
    case 2:
        eng::Prefs::SetInt(garage_names::kPrivacyKey, 1);
        ChangeScreen("main");
        break;
    default: break;
    }
}

void MainMenuGarage::Btn_Start() {
    comunication* p = comunication::InfoControl;
    // One run, one unit of fuel: presses during the wait for the loading screen do nothing.
    if (!p || isStartPending) return;
    // A locked car is offered, never driven; the test drive's cars are free to drive.
    if (!SelectedCarDrivable()) {
        eng::Log::Info("Start refused: the selected car is locked");
        PlaySoundFX("fail");
        ChangeScreen("lock");
        UpdateCarDetailPanel(p->catID, p->carID);
        return;
    }
    if (!fuel_rule::CanStart(p->totalFuelCount)) {
        ChangeScreen("fuel");
        PlaySoundFX("fuel");
        return;
    }
    p->totalFuelCount -= fuel_rule::kPerRun;
    p->Save();
    if (p->playerLevel >= 2) {
        const int a = eng::Random::Range(0, 2);
        const int b = eng::Random::Range(5, 20);
        // A level kept for years must not wrap the mission round to a negative target.
        p->missionOvertakes = eng::MulSaturated(p->playerLevel, a);
        p->missionGems = eng::MulSaturated(p->playerLevel, b);
    }
    PlaySoundFX("start");
    isStartPending = true;
    StartRoutine(LoadLevel());
}

eng::Routine MainMenuGarage::LoadLevel() {
    comunication* p = comunication::InfoControl;
    const int level = p ? p->playerLevel : 0;
    // The first tracks in order, one a level; past them any track at random.
    const int levelNum = level <= scene_index::kRunScenes
                             ? scene_index::LoadingTo(scene_index::kFirstRun + level - 1)
                             : eng::Random::Range(scene_index::LoadingTo(scene_index::kFirstRun),
                                                  scene_index::LoadingTo(scene_index::kCount));
    co_await eng::WaitForSeconds{0.5f};
    eng::Log::Info("lvl Number" + numtext::Num(levelNum));
    LoadingScreenManager::LoadScene(levelNum);
}

void MainMenuGarage::Btn_Steady() {
    isSBActive = !isSBActive;
    if (steadyButtonPanel) {
        Show(steadyButtonPanel->child(0), isSBActive);
        Show(steadyButtonPanel->child(1), isSBActive);
    }
    if (steadyBtnAnim) {
        steadyBtnAnim->SetBool("active", isSBActive);
        steadyBtnAnim->SetLayerWeight(1, isSBActive ? 0.f : 1.f);
    }
}

void MainMenuGarage::PlaySoundFX(std::string_view sName) {
    comunication* p = comunication::InfoControl;
    if (p && p->audioMgr) p->audioMgr->PlaySFX(sName);
}

void MainMenuGarage::Inspect(eng::Inspector& out) const {
    out.Field("isSBActive", isSBActive);
    out.Field("isCarLock", isCarLock);
    out.Field("remainingFuelCount", remainingFuelCount);
    out.Field("callFrom", std::string_view(callFrom));
}
