// The advert buttons: each shows the rewarded video and grants its reward once the video
// reports it, at most one reward an hour. While no video is ready they look unusable and say so
// when pressed. The shop's short video is the skippable advert and grants nothing.
#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "garage/MainMenuGarage.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "profile/comunication.h"

namespace {

namespace gn = garage_names;

constexpr float kNoVideoSeconds = 2.f;  // how long the "no video" notice stays

}  // namespace

bool MainMenuGarage::isRewardReady() {
    comunication* p = comunication::InfoControl;
    if (!p) return false;
    const std::optional<eng::DateTime> stamp = eng::DateTime::ParseEnUS(p->rewardAdTimeDate);
    if (!stamp) {
        // Only a granted reward rewrites this stamp, so a damaged one must not keep the reward
        // away for good.
        eng::Log::Warning("Advert reward: the reward date \"" + p->rewardAdTimeDate +
                          "\" is not a date; the reward is treated as ready");
        return true;
    }
    const eng::DateTime now = eng::Clock::UtcNow();
    if (gn::StampFarAhead(*stamp, now)) {
        eng::Log::Warning("Advert reward: the reward date " + stamp->ToEnUS() +
                          " is more than a day ahead; it is set to now and the reward waits an hour");
        p->rewardAdTimeDate = now.ToEnUS();
        p->Save();
        return false;
    }
    return now - *stamp >= eng::DateTime::kHour;
}

bool MainMenuGarage::RewardedVideoReady() const {
    return AdsManager::instance && AdsManager::instance->isRewardedLoaded();
}

void MainMenuGarage::RefreshAdvertButtons() {
    const int ready = RewardedVideoReady() ? 1 : 0;
    if (ready == advertLook) return;
    advertLook = ready;
    for (std::size_t k = 0; k < advertButtons.size() && k < advertButtonColours.size(); ++k)
        if (eng::Image* img = advertButtons[k] ? advertButtons[k]->GetComponent<eng::Image>() : nullptr)
            img->color = ready ? advertButtonColours[k] : gn::UnusableLook(advertButtonColours[k]);
}

void MainMenuGarage::ShowNoVideo() {
    eng::Log::Info(std::string(gn::kNoVideoText));
    ShowNotice(gn::kNoVideoText);
}

void MainMenuGarage::ShowNotice(std::string_view text) {
    if (!noVideoNotice) return;
    if (eng::SceneObject* label = noVideoNotice->child(0))
        if (eng::Text* t = label->GetComponent<eng::Text>()) t->SetText(text);
    noVideoNotice->SetActive(true);
    CancelInvoke("HideNoVideo");
    Invoke("HideNoVideo", kNoVideoSeconds, [this] {
        if (noVideoNotice) noVideoNotice->SetActive(false);
    });
}

void MainMenuGarage::Btn_ShowRewardAd(std::string_view callingFrom) {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    const bool forFuel = callingFrom == gn::kFuelPlace;
    // A full tank has nothing to gain from a video for fuel.
    if (forFuel && p->totalFuelCount >= gn::kFullTank) {
        eng::Log::Info("Refill refused: the tank is full");
        PlaySoundFX("fail");
        ShowNotice(gn::kTankFullText);
        return;
    }
    if (!isRewardReady()) {
        PlaySoundFX("timmer");
        eng::Log::Info("Reward Not Ready yet");
        return;
    }
    if (!RewardedVideoReady()) {
        PlaySoundFX("fail");
        ShowNoVideo();
        return;
    }
    callFrom = callingFrom;
    eng::Log::Info("Rewarded ads call");
    AdsManager::instance->showRewardedFor([this](bool earned, const std::string& info) { GiveReward(earned, info); });
}

// The shop's short video is the skippable advert: it is shown and grants nothing of its own.
void MainMenuGarage::Btn_ShowSkipableAds() {
    eng::Log::Info(" Interstial ad call 2");
    if (!AdsManager::instance || !AdsManager::instance->isInterstitialLoaded()) {
        PlaySoundFX("fail");
        ShowNoVideo();
        return;
    }
    AdsManager::instance->showInterstitialAutoAd();
}

void MainMenuGarage::RewaredAds() { eng::Log::Info("Rewarded Video"); }

void MainMenuGarage::Lets_TryBtn() {
    for (eng::SceneObject* o : vedioLock)
        if (o) o->SetActive(true);
}

void MainMenuGarage::GiveReward(bool success, std::string_view info) {
    if (!success) {
        eng::Log::Info(info);
        return;
    }
    comunication* p = comunication::InfoControl;
    if (!p) return;
    bool granted = true;
    if (callFrom == gn::kFuelPlace) {
        p->totalFuelCount = std::max(p->totalFuelCount, gn::kFullTank);
    } else if (callFrom == gn::kGemsPlace) {
        p->totalGemCount = eng::AddSaturated(p->totalGemCount, gn::kAdvertGems);
    } else {
        granted = GiveAdvertDayReward(callFrom);
    }
    if (!granted) return;
    // The next advert reward is ready an hour after this one.
    p->rewardAdTimeDate = eng::Clock::UtcNow().ToEnUS();
    // An earned reward is kept at once, like every other reward. One the store refused stays
    // in the profile for the next save to keep; it is not cheered as kept.
    const bool stored = static_cast<bool>(p->Save());
    RefreshGemCounter();
    UpdateFuelCounter();
    RefreshFuelButtons();
    PlaySoundFX(stored ? "success" : "fail");
}

void MainMenuGarage::GiveThisReward(bool success, std::string_view info) {
    if (success) {
        if (start_Btn) start_Btn->SetActive(true);
    } else {
        eng::Log::Info(info);
    }
}
