// Fuel and rewards: the fuel counter, the daily bonus, the ladder of day rewards, fuel refills
// and the power-up shop. The advert buttons are in MainMenuGarageAdverts.cpp.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "garage/MainMenuGarage.h"
#include "profile/FuelRule.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "profile/Numbers.h"
#include "profile/comunication.h"

namespace {

namespace gn = garage_names;

// What each day button of the daily reward screen gives: gems added, and the fuel the tank is
// filled to (never emptied to: a reward never lowers fuel).
struct DayReward {
    int gems;
    int fuel;
};
constexpr std::array<DayReward, 7> kDayRewards = {{
    {100, 11}, {100, 11}, {200, 11}, {500, 11}, {100, 11}, {1000, 30}, {5000, 50},
}};
constexpr int kDays = static_cast<int>(kDayRewards.size());

// Advert place names of the rewarded-advert buttons and the day reward each one stands for.
struct AdvertDay {
    std::string_view place;
    int day;
};
constexpr std::array<AdvertDay, 4> kAdvertDays = {{{"day2", 1}, {"day3", 2}, {"day6", 5}, {"day7", 6}}};

// What a day button says under its gift.
constexpr const char* kDayClaimed = "CLAIMED";
constexpr const char* kDayDue = "CLAIM NOW";
constexpr const char* kDayWaiting = "TOMORROW";

}  // namespace

void MainMenuGarage::UpdateFuelCounter() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    const int f = p->totalFuelCount;
    remainingFuelCount = f;
    // A tank fuller than the pips shows them all, and the figure says how full it is.
    if (fuelCountText) fuelCountText->SetText(numtext::Num(f));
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
    if (last && gn::StampFarAhead(*last, now)) {
        eng::Log::Warning("Daily bonus: the last reward date " + last->ToEnUS() +
                          " is more than a day ahead; it is set to now and nothing is granted");
        p->lastPlayTimeDate = now.ToEnUS();
        p->Save();
        return;
    }
    if (last && now - *last < eng::DateTime::kDay) return;
    eng::Log::Info("New Reward!");
    p->lastPlayTimeDate = now.ToEnUS();
    p->totalGemCount = eng::AddSaturated(p->totalGemCount, gn::kDailyGems);
    p->totalFuelCount = std::max(p->totalFuelCount, gn::kFullTank);
    p->Save();
}

void MainMenuGarage::GiveDayReward(int dayNo) {
    comunication* p = comunication::InfoControl;
    if (!p || dayNo < 0 || dayNo >= kDays) return;
    p->totalGemCount = eng::AddSaturated(p->totalGemCount, kDayRewards[dayNo].gems);
    p->totalFuelCount = std::max(p->totalFuelCount, kDayRewards[dayNo].fuel);
}

bool MainMenuGarage::GiveAdvertDayReward(std::string_view place) {
    for (const AdvertDay& d : kAdvertDays)
        if (place == d.place) {
            GiveDayReward(d.day);
            return true;
        }
    return false;
}

int MainMenuGarage::NextRewardDay() {
    const int next = eng::Prefs::GetInt(gn::kDayRewardNextKey, 0);
    return next >= 0 && next < kDays ? next : 0;
}

// The same date rules as the daily bonus: due once a whole day has passed since the last claim
// (never for a claim stamped in the future; one stamped more than a day ahead is set to now),
// and due when the stamp cannot be read, so a damaged stamp cannot hold the ladder back for good.
bool MainMenuGarage::DayRewardDue() {
    const std::string stamp = eng::Prefs::GetString(gn::kDayRewardLastKey, "");
    if (stamp.empty()) return true;
    const std::optional<eng::DateTime> last = eng::DateTime::ParseEnUS(stamp);
    if (!last) {
        eng::Log::Warning("Day rewards: the last claim date \"" + stamp + "\" is not a date; the next day is treated as due");
        return true;
    }
    const eng::DateTime now = eng::Clock::UtcNow();
    if (gn::StampFarAhead(*last, now)) {
        eng::Log::Warning("Day rewards: the last claim date " + last->ToEnUS() +
                          " is more than a day ahead; it is set to now and the next day waits a day");
        eng::Prefs::SetString(gn::kDayRewardLastKey, now.ToEnUS());
        return false;
    }
    return now - *last >= eng::DateTime::kDay;
}

void MainMenuGarage::RefreshDayButtons() {
    const int next = NextRewardDay();
    const bool due = DayRewardDue();
    for (int d = 0; d < kDays; ++d) {
        const bool claimable = d == next && due;
        if (d < static_cast<int>(dayButtons.size()) && d < static_cast<int>(dayButtonColours.size()) && dayButtons[d])
            if (eng::Image* img = dayButtons[d]->GetComponent<eng::Image>())
                img->color = claimable ? dayButtonColours[d] : gn::UnusableLook(dayButtonColours[d]);
        if (d < static_cast<int>(dayStatusLabels.size()) && dayStatusLabels[d])
            dayStatusLabels[d]->SetText(d < next ? kDayClaimed : d > next ? "" : due ? kDayDue : kDayWaiting);
    }
}

// The seven days are a ladder: only the next day in order can be claimed, once a whole day has
// passed since the last claim; after the seventh it starts again at the first.
void MainMenuGarage::Btn_DailyReward(int dayNo) {
    comunication* p = comunication::InfoControl;
    if (!p || dayNo < 0 || dayNo >= kDays) return;
    if (dayNo != NextRewardDay() || !DayRewardDue()) {
        eng::Log::Info("Day reward refused: day " + numtext::Num(dayNo + 1) + " is not due");
        PlaySoundFX("fail");
        return;
    }
    const int gemsBefore = p->totalGemCount;
    const int fuelBefore = p->totalFuelCount;
    GiveDayReward(dayNo);
    eng::Prefs::Batch batch;
    eng::Prefs::SetInt(gn::kDayRewardNextKey, (dayNo + 1) % kDays);
    eng::Prefs::SetString(gn::kDayRewardLastKey, eng::Clock::UtcNow().ToEnUS());
    p->Save();
    if (!batch.Commit()) {
        // Not kept: the player keeps the day to claim again.
        p->totalGemCount = gemsBefore;
        p->totalFuelCount = fuelBefore;
        eng::Log::Warning("Day rewards: the claim of day " + numtext::Num(dayNo + 1) + " could not be stored");
        PlaySoundFX("fail");
        return;
    }
    eng::Log::Info("Day reward claimed: day " + numtext::Num(dayNo + 1));
    RefreshDayButtons();
    RefreshGemCounter();
    UpdateFuelCounter();
    PlaySoundFX("success");
}

void MainMenuGarage::Btn_BuyFuel() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    // Refills for players who could pay, without taking the gems (the paid refill is the
    // overload below). A refill never lowers a tank that is already full or fuller.
    if (p->totalFuelCount < gn::kFullTank && p->totalGemCount > gn::kRefillPrice) {
        const int fuelBefore = p->totalFuelCount;
        p->totalFuelCount = gn::kFullTank;
        if (!p->Save()) {
            // Not kept: the tank stays as the store has it, and the player may try again.
            p->totalFuelCount = fuelBefore;
            PlaySoundFX("fail");
            return;
        }
        PlaySoundFX("success");
        ChangeScreen("main");
    } else {
        RefuseRefill();
    }
}

void MainMenuGarage::Btn_BuyFuel(bool isGems) {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    if (!isGems) {
        ChangeScreen("main");
    } else if (p->totalFuelCount < gn::kFullTank && p->totalGemCount > gn::kRefillPrice) {
        const int gemsBefore = p->totalGemCount, fuelBefore = p->totalFuelCount;
        p->totalGemCount -= gn::kRefillPrice;
        p->totalFuelCount = gn::kFullTank;
        if (!p->Save()) {
            // Not kept: no gems are taken for a refill the store does not hold.
            p->totalGemCount = gemsBefore;
            p->totalFuelCount = fuelBefore;
            PlaySoundFX("fail");
            return;
        }
        ChangeScreen("main");
        PlaySoundFX("success");
    } else {
        RefuseRefill();
    }
}

void MainMenuGarage::RefuseRefill() {
    comunication* p = comunication::InfoControl;
    const bool full = p && p->totalFuelCount >= gn::kFullTank;
    if (full) eng::Log::Info("Refill refused: the tank is full");
    PlaySoundFX("fail");
    ShowNotice(full ? gn::kTankFullText : gn::kNotEnoughGemsText);
}

void MainMenuGarage::Btn_BuyPowerUps(int id) {
    comunication* p = comunication::InfoControl;
    if (!p || id < 0 || id >= kPowerUpCount) return;
    const PowerUp& row = kPowerUps[id];
    const int price = row.price;
    const bool bought = p->totalGemCount > price;
    if (bought) {
        int& count = p->powerUpCounts[static_cast<std::size_t>(id)];
        const int gemsBefore = p->totalGemCount, countBefore = count;
        p->totalGemCount -= price;
        count = eng::AddSaturated(count, 1);
        if (p->Save()) {
            PlaySoundFX("success");
        } else {
            // Not kept: no gems are taken for a power-up the store does not hold.
            p->totalGemCount = gemsBefore;
            count = countBefore;
            PlaySoundFX("fail");
        }
    } else {
        PlaySoundFX("fail");
    }
    ChangeScreen("main");
    // Over the main menu the shop has gone back to, so the refusal is not silent.
    if (!bought) ShowNotice(gn::kNotEnoughGemsText);
}

bool MainMenuGarage::Stranded() const {
    const comunication* p = comunication::InfoControl;
    return p && !fuel_rule::CanStart(p->totalFuelCount) && p->totalGemCount <= gn::kRefillPrice;
}

// Only a build without adverts offers it (with adverts the stranded player watches a video for
// fuel), and only once a day: the daily bonus ends a stranding within a day in any case.
bool MainMenuGarage::FreeTankDue() {
    if (!Stranded() || (AdsManager::instance && !AdsManager::instance->advertsOff())) return false;
    const std::string stamp = eng::Prefs::GetString(gn::kFreeTankLastKey, "");
    const std::optional<eng::DateTime> last = eng::DateTime::ParseEnUS(stamp);
    if (!last) return true;
    const eng::DateTime now = eng::Clock::UtcNow();
    if (gn::StampFarAhead(*last, now)) {
        eng::Prefs::SetString(gn::kFreeTankLastKey, now.ToEnUS());
        return false;
    }
    return now - *last >= eng::DateTime::kDay;
}

void MainMenuGarage::Btn_FreeTank() {
    comunication* p = comunication::InfoControl;
    if (!p) return;
    if (!FreeTankDue()) {
        eng::Log::Info("Free tank refused: it is for a player who cannot start a run, once a day");
        PlaySoundFX("fail");
        RefreshFuelButtons();
        return;
    }
    const int fuelBefore = p->totalFuelCount;
    eng::Prefs::Batch batch;
    eng::Prefs::SetString(gn::kFreeTankLastKey, eng::Clock::UtcNow().ToEnUS());
    p->totalFuelCount = gn::kFullTank;
    p->Save();
    if (!batch.Commit()) {
        p->totalFuelCount = fuelBefore;
        eng::Log::Warning("Free tank: it could not be stored; the tank stays as it was");
        PlaySoundFX("fail");
        return;
    }
    eng::Log::Info("No adverts in this build: the tank is filled for free, once a day");
    PlaySoundFX("success");
    ChangeScreen("main");
}

// The refill buttons look unusable when they cannot act (a full tank, too few gems), and the
// free tank is there only while it is due.
void MainMenuGarage::RefreshFuelButtons() {
    const comunication* p = comunication::InfoControl;
    if (!p) return;
    const bool canRefill = p->totalFuelCount < gn::kFullTank && p->totalGemCount > gn::kRefillPrice;
    for (std::size_t k = 0; k < refillButtons.size() && k < refillButtonColours.size(); ++k)
        if (eng::Image* img = refillButtons[k] ? refillButtons[k]->GetComponent<eng::Image>() : nullptr)
            img->color = canRefill ? refillButtonColours[k] : gn::UnusableLook(refillButtonColours[k]);
    if (freeTankButton) freeTankButton->SetActive(currentScreen == "fuel" && FreeTankDue());
}
