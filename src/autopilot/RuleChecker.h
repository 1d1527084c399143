#pragma once
// The rules of the game, checked at the end of every frame while a machine plays it. The
// checker only looks: at the live profile, the run, the controls and the log; it never steers.
//
//   gems and fuel change only with a logged cause, and by that cause's amount;
//   no reward lowers the fuel;
//   no counter goes negative, and none wraps (the level never goes down);
//   a locked car never reaches a run;
//   with nothing held, no power-up and no skid, the road moves at the run's base speed;
//   no hidden control is held;
//   after each save, the stored record says what the live profile holds.
//
// A broken rule is logged as an error naming the rule, the frame and the seed, with the command
// line that plays the same game up to that frame:
//   "Rule broken at frame F (seed S): RULE: DETAIL; replay: ..."
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "profile/PowerUps.h"

class GameController;

namespace autopilot {

class RuleChecker : public eng::Service {
public:
    static constexpr const char* kBrokenPrefix = "Rule broken at frame ";
    // "Save seen: KIND: RECORD", logged at the end of a frame that saved (start, refill,
    // purchase, settings, unlock, day reward, daily bonus, win, ...; "other" for the rest).
    static constexpr const char* kSavePrefix = "Save seen: ";
    // Each rule says this many of its breaks in full; the rest are only counted.
    static constexpr int kToldPerRule = 3;

    explicit RuleChecker(eng::Engine& engine);

    // `replay` is the command line that plays this game again (the frame is added to it).
    void Engage(std::uint64_t seed, std::string replay);
    bool engaged() const { return engaged_; }

    void EndFrame() override;

    int broken() const { return broken_; }
    // Logs how many frames were checked and how many rules broke.
    void Report() const;

private:
    struct Counters {
        std::int64_t gems = 0, fuel = 0, level = 0;
        std::array<std::int64_t, kPowerUpCount> powerUps{};  // by the row of kPowerUps
    };
    enum Rule { kCause, kRewardLowers, kCounter, kLockedCar, kSpeed, kHiddenHeld, kStored, kRules };

    void Break(Rule rule, const std::string& detail);
    Counters Read() const;
    void CheckCounters(const Counters& now);
    void CheckRun();
    void CheckHeld();
    void CheckStored();

    eng::Engine& engine_;
    bool engaged_ = false;
    std::uint64_t seed_ = 0;
    std::string replay_;
    eng::LogCapture log_;

    bool havePrevious_ = false;
    Counters previous_;
    std::string_view saveKind_ = "other";
    std::string advertPlace_;   // what the rewarded video on its way was asked for
    bool videoAsked_ = false;
    std::int64_t runGems_ = 0;  // the run's own gems, as its counter line last said
    const GameController* runChecked_ = nullptr;
    std::string stored_;
    bool storedKnown_ = false;
    std::uint64_t writesSeen_ = 0;
    std::int64_t frames_ = 0;
    int broken_ = 0;
    int told_[kRules] = {};
};

}  // namespace autopilot
