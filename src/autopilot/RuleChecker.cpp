#include "autopilot/RuleChecker.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "autopilot/PowerUpLabels.h"
#include "platform/core/Time.h"
#include "platform/json/JsonRecord.h"
#include "platform/prefs/Prefs.h"
#include "platform/text/TextLine.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "profile/GameData.h"
#include "profile/comunication.h"
#include "run/GameController.h"
#include "run/Level_Generator.h"

namespace autopilot {
namespace {

// The figures of the game's economy, as a player reads them on its screens: the checker's own
// copy, so that a change in the game's shows here.
constexpr int kFullTank = 11;
constexpr int kDailyGems = 100;
constexpr int kAdvertGems = 100;
constexpr int kRefillPrice = 100;
struct DayGift {
    int gems;
    int fuel;  // the tank is filled to this
};
constexpr std::array<DayGift, 7> kDayGifts = {{{100, 11}, {100, 11}, {200, 11}, {500, 11}, {100, 11}, {1000, 30}, {5000, 50}}};

constexpr const char* kRuleNames[] = {
    "gems and fuel change only with a logged cause, by its amount",
    "no reward lowers the fuel",
    "no counter goes negative or wraps",
    "a locked car never reaches a run",
    "with nothing held, no power-up and no skid the road moves at the base speed",
    "no hidden control is held",
    "the stored record equals the live profile after a save",
};

constexpr std::string_view kTapped = "Autopilot tapped ";

// What one logged cause does to the gems and the tank. A player's tap may be refused by the
// game, so its effect is optional; a line the game writes about itself is not.
struct Cause {
    std::string_view what;
    std::int64_t gems = 0;
    std::int64_t fuel = 0;       // added
    int fillTo = -1;             // a reward filling the tank to this (never lowering it)
    bool optional = false;
    std::string_view kind = {};  // the kind of save it makes, for the save line
};

struct Outcome {
    std::int64_t gems, fuel;
    bool lowered;  // a reward's fill found the tank fuller
};

void Apply(const Cause& c, Outcome& o) {
    o.gems += c.gems;
    o.fuel += c.fuel;
    if (c.fillTo >= 0) o.fuel = std::max<std::int64_t>(o.fuel, c.fillTo);
}

// The row whose purchase the label names, or -1.
int PowerUpBought(std::string_view label) {
    const auto& controls = PowerUpControls();
    for (std::size_t id = 0; id < controls.size(); ++id)
        if (label == controls[id].buy) return static_cast<int>(id);
    return -1;
}

bool PowerUpUsed(std::string_view label) {
    for (const PowerUpLabels& c : PowerUpControls())
        if (label == c.use) return true;
    return false;
}

// The value after the prefix, up to the first character that is not a digit.
std::int64_t NumberAfter(std::string_view text, std::string_view prefix) {
    const std::string_view rest = text.substr(prefix.size());
    return std::strtoll(std::string(rest.substr(0, rest.find_first_not_of("-0123456789"))).c_str(), nullptr, 10);
}

long long L(std::int64_t v) { return static_cast<long long>(v); }

}  // namespace

RuleChecker::RuleChecker(eng::Engine& engine) : engine_(engine) {
    PowerUpControls();  // made now, not in the first frame that reads the log
}

void RuleChecker::Engage(std::uint64_t seed, std::string replay) {
    engaged_ = true;
    seed_ = seed;
    replay_ = std::move(replay);
    eng::Log::Info("Rule checker engaged");
}

void RuleChecker::Break(Rule rule, const std::string& detail) {
    ++broken_;
    if (told_[rule]++ >= kToldPerRule) return;
    eng::Log::Error(eng::TextLine() << kBrokenPrefix << L(eng::Time::frameCount) << " (seed " << static_cast<long long>(seed_)
                                    << "): " << kRuleNames[rule] << ": " << detail << "; replay: " << replay_ << " --frames "
                                    << L(eng::Time::frameCount));
}

RuleChecker::Counters RuleChecker::Read() const {
    const comunication* p = comunication::InfoControl;
    Counters c{p->totalGemCount, p->totalFuelCount, p->playerLevel};
    for (std::size_t id = 0; id < c.powerUps.size(); ++id) c.powerUps[id] = p->powerUpCounts[id];
    return c;
}

void RuleChecker::EndFrame() {
    if (!engaged_) return;
    ++frames_;
    if (!comunication::InfoControl) {
        log_.Clear();
        havePrevious_ = false;
        return;
    }
    const Counters now = Read();
    saveKind_ = "other";
    if (havePrevious_) CheckCounters(now);
    log_.Clear();
    previous_ = now;
    havePrevious_ = true;
    CheckRun();
    CheckHeld();
    CheckStored();
}

void RuleChecker::CheckCounters(const Counters& now) {
    // The causes this frame logged, in order.
    std::array<Cause, 16> causes;
    int n = 0;
    auto add = [&](Cause c) {
        if (n < static_cast<int>(causes.size())) causes[static_cast<std::size_t>(n++)] = c;
    };
    for (const eng::LogEntry& e : log_.entries()) {
        const std::string_view t = e.text;
        if (t.starts_with(kTapped)) {
            const std::string_view label = t.substr(kTapped.size());
            if (label == "MainMenuGarage.Btn_Start") add({label, 0, -1, -1, true, "start"});
            else if (label == "MainMenuGarage.Btn_BuyFuel(true)") add({label, -kRefillPrice, 0, kFullTank, true, "refill"});
            else if (label == "MainMenuGarage.Btn_SaveSettings") add({label, 0, 0, -1, false, "settings"});
            else if (label == "GameController.ChangeScreens(replay)") add({label, 0, 0, -1, false, "next level"});
            else if (const int id = PowerUpBought(label); id >= 0)
                add({label, -kPowerUps[id].price, 0, -1, true, "purchase"});
            else if (PowerUpUsed(label)) add({label, 0, 0, -1, false, "power-up"});
            else if (label.starts_with("MainMenuGarage.Btn_ShowRewardAd(") && label.size() > 33 && videoAsked_)
                advertPlace_ = std::string(label.substr(32, label.size() - 33));
            videoAsked_ = false;
        } else if (t == "Rewarded ads call") {
            // The garage asked for the video; the tap that did it is logged next.
            videoAsked_ = true;
        } else if (t.starts_with("Retry: scene ")) {
            add({"a retry", 0, -1, -1, false, "retry"});
        } else if (t == "New Reward!") {
            add({"the daily bonus", kDailyGems, 0, kFullTank, false, "daily bonus"});
        } else if (t.starts_with("Day reward claimed: day ")) {
            const std::int64_t day = NumberAfter(t, "Day reward claimed: day ");
            if (day >= 1 && day <= static_cast<std::int64_t>(kDayGifts.size()))
                add({"a day reward", kDayGifts[static_cast<std::size_t>(day - 1)].gems, 0,
                     kDayGifts[static_cast<std::size_t>(day - 1)].fuel, false, "day reward"});
        } else if (t.starts_with("Car Successfully Unlocked: ")) {
            add({"an unlock", -NumberAfter(t, "Car Successfully Unlocked: "), 0, -1, false, "unlock"});
        } else if (t.starts_with("Bonus gems: ")) {
            const std::size_t at = t.rfind("| gems: ");
            if (at != std::string_view::npos) runGems_ = NumberAfter(t.substr(at), "| gems: ");
        } else if (t.starts_with("Winner New Level: ")) {
            add({"a won run", runGems_, 0, -1, false, "win"});
        } else if (t.starts_with("Developer onReward")) {
            // Only the video the garage asked for pays; one the game shows by itself does not.
            if (advertPlace_ == "fuel10") add({"a fuel video", 0, 0, kFullTank, false, "refill"});
            else if (advertPlace_ == "gem100") add({"a gems video", kAdvertGems, 0, -1, false, "advert reward"});
            advertPlace_.clear();
        } else if (t.starts_with("Developer onAdVideoClosedEvent")) {
            advertPlace_.clear();
        } else if (t.starts_with("No adverts in this build: the tank is filled")) {
            add({"a free tank", 0, 0, kFullTank, false, "refill"});
        }
    }

    saveKind_ = "other";
    for (int i = 0; i < n; ++i)
        if (!causes[static_cast<std::size_t>(i)].kind.empty()) saveKind_ = causes[static_cast<std::size_t>(i)].kind;

    // Every way the optional causes could have gone (a handful at most in one frame).
    const Counters& was = previous_;
    int optional = 0;
    for (int i = 0; i < n; ++i) optional += causes[static_cast<std::size_t>(i)].optional ? 1 : 0;
    optional = std::min(optional, 6);
    bool explained = false, lowers = false;
    for (int mask = 0; mask < (1 << optional) && !explained; ++mask) {
        Outcome o{was.gems, was.fuel, false};
        int bit = 0;
        for (int i = 0; i < n; ++i) {
            const Cause& c = causes[static_cast<std::size_t>(i)];
            if (c.optional && !((mask >> bit++) & 1)) continue;
            const std::int64_t before = o.fuel;
            Apply(c, o);
            if (c.fillTo >= 0 && now.fuel < before && now.fuel == c.fillTo) o.lowered = true;
        }
        explained = std::min<std::int64_t>(o.gems, INT_MAX) == now.gems && o.fuel == now.fuel;
        lowers = lowers || o.lowered;
    }
    if (!explained && (now.gems != was.gems || now.fuel != was.fuel)) {
        std::string why;
        for (int i = 0; i < n; ++i) why += (i ? ", " : "") + std::string(causes[static_cast<std::size_t>(i)].what);
        const std::string change = (eng::TextLine() << "gems " << L(was.gems) << " -> " << L(now.gems) << ", fuel "
                                                    << L(was.fuel) << " -> " << L(now.fuel) << " ("
                                                    << (why.empty() ? std::string("no cause logged") : "logged: " + why) << ")")
                                       .str();
        Break(lowers ? kRewardLowers : kCause, change);
    }

    const std::pair<const char*, std::int64_t> counters[] = {{"gems", now.gems}, {"fuel", now.fuel}};
    for (const auto& [name, v] : counters)
        if (v < 0) Break(kCounter, (eng::TextLine() << name << " is " << L(v)).str());
    for (std::size_t id = 0; id < now.powerUps.size(); ++id)
        if (now.powerUps[id] < 0) Break(kCounter, (eng::TextLine() << kPowerUps[id].counter << " is " << L(now.powerUps[id])).str());
    if (now.level < was.level) Break(kCounter, (eng::TextLine() << "the level went from " << L(was.level) << " to " << L(now.level)).str());
}

void RuleChecker::CheckRun() {
    const GameController* gc = GameController::ins;
    const comunication* p = comunication::InfoControl;
    if (!gc) {
        runChecked_ = nullptr;
        return;
    }
    if (gc != runChecked_) {
        // A run has begun: with the car the profile names, which must be one the player owns
        // (the first of each shop category is free, the test drive's are lent).
        runChecked_ = gc;
        runGems_ = 0;
        const int c = p->catID, i = p->carID;
        if (c >= 0 && c < 4 && i >= 1 && i < 4 && !car_unlock::IsUnlocked(c, i))
            Break(kLockedCar, (eng::TextLine() << "the run started with car " << i << " of category " << c << ", which is locked").str());
    }
    if (!gc->trackScr || gc->trackSpeed <= 0.f || gc->runEnd() != GameController::RunEnd::None || gc->isSteadyBarActive)
        return;
    const eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    for (int k = 0; k < eng::EventSystem::kMaxPointers; ++k)
        if (ui.held(k)) return;
    if (std::fabs(gc->trackScr->moveSpeed - gc->trackSpeed) > 1e-3f)
        Break(kSpeed, (eng::TextLine() << "the road moves at " << gc->trackScr->moveSpeed << ", the base speed is "
                                       << gc->trackSpeed).str());
}

void RuleChecker::CheckHeld() {
    const eng::EventSystem& ui = engine_.Get<eng::EventSystem>();
    for (int k = 0; k < eng::EventSystem::kMaxPointers; ++k) {
        const eng::Behaviour* c = ui.held(k);
        if (c && !c->isActiveAndEnabled())
            Break(kHiddenHeld, (eng::TextLine() << "pointer " << k << " holds the hidden control " << c->object()->name).str());
    }
    if (const GameController* gc = GameController::ins) {
        for (const eng::SceneObject* o : {gc->controlBtnLeft, gc->controlBtnRight, gc->controlBtnBrake}) {
            const eng::Button* b = o ? o->GetComponent<eng::Button>() : nullptr;
            if (b && b->pressed() && !b->isActiveAndEnabled())
                Break(kHiddenHeld, (eng::TextLine() << "the hidden " << o->name << " is still pressed").str());
        }
    }
}

void RuleChecker::CheckStored() {
    // Read again only after a write: a frame without one allocates nothing here.
    const std::uint64_t writes = eng::Prefs::Writes();
    if (storedKnown_ && writes == writesSeen_) return;
    writesSeen_ = writes;
    std::string text = eng::Prefs::GetString(profile_keys::kSaveRecord);
    if (storedKnown_ && text == stored_) return;
    stored_ = std::move(text);
    // The record as the game found it at start-up is no save of this session.
    if (!storedKnown_) {
        storedKnown_ = true;
        return;
    }
    // Saved this frame: what is stored must be what the profile holds at the frame's end.
    GameData r;
    std::string error;
    if (!eng::Json::FromJson(stored_, r, error)) {
        Break(kStored, "the stored record does not read: " + error);
        return;
    }
    const comunication* p = comunication::InfoControl;
    std::string diff;
    auto same = [&](const char* name, auto stored, auto live) {
        if (stored != live) diff += eng::TextLine() << " " << name << " stored " << stored << ", live " << live << ";";
    };
    same("playerLevel", r.playerLevel_SR, p->playerLevel);
    same("qualityLevel", r.qualityLevel_SR, p->qualityLevel);
    same("totalGemCount", r.totalGemCount_SR, p->totalGemCount);
    same("totalFuelCount", r.totalFuelCount_SR, p->totalFuelCount);
    for (std::size_t id = 0; id < r.powerUpCounts_SR.size(); ++id)
        same(kPowerUps[id].counter, r.powerUpCounts_SR[id], p->powerUpCounts[id]);
    same("carIndex", r.carIndex_SR, p->carID);
    same("catagoryID", r.catagoryID_SR, p->catID);
    same("masterVolume", r.masterVolume_SR, p->MasterVolume);
    same("isVibration", r.isVibration_SR, p->isVibration);
    same("isTiltControl", r.isTiltControl_SR, p->isTiltControl);
    same("totalArmour", r.totalArmour_SR, p->totalArmour);
    same("lastPlayTimeDate", r.lastPlayTimeDate_SR, p->lastPlayTimeDate);
    same("rewardAdTimeDate", r.rewardAdTimeDate_SR, p->rewardAdTimeDate);
    if (r.unlockChecks_SR != p->unlockChecks) diff += " unlockChecks differ;";
    if (!diff.empty()) Break(kStored, "after a save," + diff);
    // Written once the save is on disk: a kill from here on must leave at least this record.
    eng::Log::Info(std::string(kSavePrefix) + std::string(saveKind_) + ": " + stored_);
}

void RuleChecker::Report() const {
    eng::Log::Info(eng::TextLine() << "Rules checked over " << L(frames_) << " frames: " << broken_ << " broken");
}

}  // namespace autopilot
