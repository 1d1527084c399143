// Fuel and rewards: the fuel counter, the daily bonus, the day rewards, fuel refills, the
// power-up shop and the advert buttons.
#include <array>
#include <optional>
#include <string>

#include "garage/MainMenuGarage.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "profile/comunication.h"

namespace {

namespace gn = garage_names;

// What each day button of the daily reward screen gives: gems added, fuel set.
struct DayReward {
    int gems;
    int fuel;
};
constexpr std::array<DayReward, 7> kDayRewards = {{
    {100, 11}, {100, 11}, {200, 11}, {500, 11}, {100, 11}, {1000, 30}, {5000, 50},
}};

// Advert place names of the rewarded-advert buttons and the day reward each one stands for.
struct AdvertDay {
    std::string_view place;
    int day;
};
constexpr std::array<AdvertDay, 4> kAdvertDays = {{{"day2", 1}, {"day3", 2}, {"day6", 5}, {"day7", 6}}};

}  // namespace

void MainMenuGarage::UpdateFuelCounter() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    const int f = p->totalFuelCount;
    // A full tank holds one unit more than the counter has pips: it keeps the pips it shows.
    if (f > 10) return;
    remainingFuelCount = f;
    if (!fuelCounter) return;
    const int pips = fuelCounter->transform()->childCount();
    for (int k = 0; k < pips; ++k) fuelCounter->child(k)->SetActive(k < f);
}

void MainMenuGarage::DailyCheck() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    const eng::DateTime now = eng::Clock::UtcNow();
    const std::optional<eng::DateTime> last = eng::DateTime::ParseEnUS(p->lastPlayTimeDate);
    if (last) {
        eng::Log::Info("LastDay: " + last->ToEnUS());
    } else {
        // A damaged stamp would otherwise hold the bonus back for good: granting it now also
        // writes a good stamp, and the next bonus is due a day later as usual.
        eng::Log::Warning("Daily bonus: the last reward date \"" + p->lastPlayTimeDate +
                          "\" is not a date; the bonus is treated as due");
    }
    eng::Log::Info("CurrDay: " + now.ToEnUS());
    if (last && now - *last < eng::DateTime::kDay) return;
    eng::Log::Info("New Reward!");
    p->lastPlayTimeDate = now.ToEnUS();
    p->totalGemCount += gn::kDailyGems;
    p->totalFuelCount = gn::kFullTank;
    p->Save();
}

void MainMenuGarage::GiveDayReward(int dayNo) {
    comunication* p = comunication::InfoControl;
    if (!p || dayNo < 0 || dayNo >= static_cast<int>(kDayRewards.size())) return;
    p->totalGemCount += kDayRewards[dayNo].gems;
    p->totalFuelCount = kDayRewards[dayNo].fuel;
}

void MainMenuGarage::Btn_DailyReward(int dayNo) { GiveDayReward(dayNo); }

void MainMenuGarage::Btn_BuyFuel() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    // Refills for players who could pay, without taking the gems (the paid refill is the
    // overload below).
    if (p->totalGemCount > gn::kRefillPrice) {
        p->totalFuelCount = gn::kFullTank;
        p->Save();
        PlaySoundFX("success");
        ChangeScreen("main");
    } else {
        PlaySoundFX("fail");
    }
}

void MainMenuGarage::Btn_BuyFuel(bool isGems) {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    if (!isGems) {
        ChangeScreen("main");
    } else if (p->totalGemCount > gn::kRefillPrice) {
        p->totalGemCount -= gn::kRefillPrice;
        p->totalFuelCount = gn::kFullTank;
        p->Save();
        ChangeScreen("main");
        PlaySoundFX("success");
    } else {
        PlaySoundFX("fail");
    }
}

void MainMenuGarage::Btn_BuyPowerUps(int id) {
    comunication* p = comunication::InfoControl;
    if (!p || (id != 0 && id != 1)) return;
    const int price = id == 0 ? gn::kTurtlePrice : gn::kParachutePrice;
    if (p->totalGemCount > price) {
        p->totalGemCount -= price;
        (id == 0 ? p->totalTurtleCount : p->totalParachuteCount) += 1;
        p->Save();
        PlaySoundFX("success");
    } else {
        PlaySoundFX("fail");
    }
    ChangeScreen("main");
}

bool MainMenuGarage::isRewardReady() {
    comunication* p = comunication::InfoControl;
    if (!p) return false;
    const std::optional<eng::DateTime> stamp = eng::DateTime::ParseEnUS(p->rewardAdTimeDate);
    if (!stamp) {
        // Nothing in the garage rewrites this stamp, so a damaged one must not keep the
        // reward away for good.
        eng::Log::Warning("Advert reward: the reward date \"" + p->rewardAdTimeDate +
                          "\" is not a date; the reward is treated as ready");
        return true;
    }
    return eng::Clock::UtcNow() - *stamp >= eng::DateTime::kHour;
}

void MainMenuGarage::Btn_ShowRewardAd(std::string_view callingFrom) {
    if (isRewardReady()) {
        callFrom = callingFrom;
        eng::Log::Info("Rewarded ads call");
    } else {
        PlaySoundFX("timmer");
        eng::Log::Info("Reward Not Ready yet");
    }
}

void MainMenuGarage::Btn_ShowSkipableAds() { eng::Log::Info(" Interstial ad call 2"); }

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
    if (callFrom == "fuel10") {
        p->totalFuelCount = gn::kFullTank;
    } else if (callFrom == "gem100") {
        p->totalGemCount += 100;
    } else {
        for (const AdvertDay& d : kAdvertDays)
            if (callFrom == d.place) GiveDayReward(d.day);
    }
}

void MainMenuGarage::GiveThisReward(bool success, std::string_view info) {
    if (success) {
        if (start_Btn) start_Btn->SetActive(true);
    } else {
        eng::Log::Info(info);
    }
}
