// The rule checker beside a run scene: each rule holds for what the game does and breaks, with
// the frame, the seed and a replay, for a change the game's causes do not explain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilot/RuleChecker.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/EventSystem.h"
#include "profile/ProfileFixture.h"
#include "run/RunSceneFixture.h"
#include "support/PowerUpRows.h"

using testing_support::kTurtle;

using autopilot::RuleChecker;

namespace {

// The rules broken so far in `log`, as their lines name them (the part before the detail).
std::vector<std::string> BrokenRules(const eng::LogCapture& log) {
    std::vector<std::string> rules;
    for (const eng::LogEntry& e : log.entries()) {
        if (!e.text.starts_with(RuleChecker::kBrokenPrefix)) continue;
        // A broken line reads prefix, frame, " (seed 42): ", rule, ": ", detail. The search for
        // "): " plus its 3 characters lands on the first letter of the rule, and the next ": "
        // ends it, so a rule's own text must not hold ": ".
        const std::size_t from = e.text.find("): ") + 3;
        rules.push_back(e.text.substr(from, e.text.find(": ", from) - from));
    }
    return rules;
}

// Starts each test from a running scene with no rule broken yet. The checker is engaged between
// Load and Start, so it is already on when the scene starts, and a fatal failure in SetUp keeps
// the test body from running on a bad base.
class RuleCheckerTest : public testing_support::RunSceneTest {
protected:
    void SetUp() override {
        Load(5);
        // The seed and the command come back in each break line, where the replay test looks for
        // both.
        checker().Engage(42, "overtake --headless --explore --seed 42");
        Start();
        Frames(5);
        ASSERT_EQ(Broken(), std::vector<std::string>{});
    }
    RuleChecker& checker() { return engine->Get<RuleChecker>(); }
    // Reads the whole log, so a second call in one test still lists the breaks found before the
    // first.
    std::vector<std::string> Broken() const { return BrokenRules(log); }
};

// Compared for equality with what BrokenRules cuts out, so these must match the checker's wording
// exactly.
constexpr const char* kCause = "gems and fuel change only with a logged cause, by its amount";
constexpr const char* kLowers = "no reward lowers the fuel";
constexpr const char* kCounter = "no counter goes negative or wraps";

// The economy needs only the profile: each case in a fresh engine, so that no earlier break
// is held against it.
class RuleCheckerEconomyTest : public testing_support::ProfileTest {};

// Each case logs its causes and changes the profile within one frame, then compares the rule
// reported. The fuel rows turn on the starting tank: 5 + 6 and 3 + 8 both reach 11 and pass, while
// 30 - 19 reaches 11 by a loss and breaks the rule on lowering.
TEST_F(RuleCheckerEconomyTest, GemsAndFuelChangeOnlyByTheirCausesAmounts) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // logged in the frame of the change
        // Matters to the outcome as well as the sum: a tapped start costs 1 from a tank of 11 but
        // nothing from a tank of 1.
        int fuelBefore;
        int gems, fuel;                  // the change
        const char* broken;              // nullptr: every rule holds
    };
    const Case cases[] = {
        {"daily bonus", {"New Reward!"}, 5, 100, 6, nullptr},
        {"daily bonus on a fuller tank", {"New Reward!"}, 30, 100, 0, nullptr},
        {"daily bonus lowering the tank", {"New Reward!"}, 30, 100, -19, kLowers},
        {"daily bonus paying double", {"New Reward!"}, 11, 200, 0, kCause},
        {"gems from nowhere", {}, 11, 100, 0, kCause},
        {"fuel from nowhere", {}, 5, 0, 1, kCause},
        {"day three", {"Day reward claimed: day 3"}, 11, 200, 0, nullptr},
        {"day three paid as day one", {"Day reward claimed: day 3"}, 11, 100, 0, kCause},
        {"day seven", {"Day reward claimed: day 7"}, 11, 5000, 39, nullptr},
        {"a won run", {"Bonus gems: 2 | shown: 7 | gems: 5", "Winner New Level: 2"}, 11, 5, 0, nullptr},
        {"a won run paying its bonus too", {"Bonus gems: 2 | shown: 7 | gems: 5", "Winner New Level: 2"}, 11, 7, 0, kCause},
        {"an unlock", {"Car Successfully Unlocked: 100 : car01 : 011"}, 11, -100, 0, nullptr},
        {"a retry", {"Retry: scene 5 again, fuel left 10"}, 11, 0, -1, nullptr},
        {"a start", {"Autopilot tapped MainMenuGarage.Btn_Start"}, 11, 0, -1, nullptr},
        {"a start refused", {"Autopilot tapped MainMenuGarage.Btn_Start"}, 1, 0, 0, nullptr},
        {"a turtle bought", {"Autopilot tapped MainMenuGarage.Btn_BuyPowerUps(0)"}, 11, -1000, 0, nullptr},
        {"a turtle sold cheap", {"Autopilot tapped MainMenuGarage.Btn_BuyPowerUps(0)"}, 11, -900, 0, kCause},
        {"a refill bought", {"Autopilot tapped MainMenuGarage.Btn_BuyFuel(true)"}, 3, -100, 8, nullptr},
        {"a gems video", {"Rewarded ads call", "Autopilot tapped MainMenuGarage.Btn_ShowRewardAd(gem100)",
                          "Developer onReward------->{}"}, 11, 100, 0, nullptr},
        {"a video the game showed by itself", {"Developer onReward------->{}"}, 11, 100, 0, kCause},
    };
    for (const Case& c : cases) {
        Restart();
        testing_support::ProfileValues v;
        // Enough for the dearest purchase in the table (5000 - 1000 = 4000), so no case also trips
        // the rule on negative counters.
        v.gems = 5000;
        v.fuel = c.fuelBefore;
        comunication* profile = MakeProfile(v);
        engine->Get<RuleChecker>().Engage(1, "overtake");
        // Lets the checker run on the starting values first, so the later change stands out
        // against them.
        Frames(2);
        // Drops the lines logged while setting up, leaving the case's own lines as the only
        // causes.
        log.Clear();
        for (const std::string& line : c.lines) eng::Log::Info(line);
        profile->totalGemCount += c.gems;
        profile->totalFuelCount += c.fuel;
        Frames(1);
        const std::vector<std::string> broken = BrokenRules(log);
        if (c.broken) {
            // Exactly one break: a wrong amount must not be reported under a second rule too.
            // Being fatal, it also guards the read of broken[0].
            ASSERT_EQ(broken.size(), 1u) << c.name;
            EXPECT_EQ(broken[0], c.broken) << c.name;
        } else {
            EXPECT_TRUE(broken.empty()) << c.name << ": " << (broken.empty() ? "" : broken[0]);
        }
    }
}

TEST_F(RuleCheckerTest, ABreakNamesTheFrameTheSeedAndHowToReplayIt) {
    // No cause is logged for these gems, so the next frame must report them.
    profile->totalGemCount += 7;
    Frames(1);
    ASSERT_EQ(log.CountLevel(eng::LogLevel::Error), 1);
    const std::string line = log.entries().back().text;
    // Read after the frame has run, so it is the number the break line carries and the length the
    // replay is given.
    const std::string frame = std::to_string(eng::Time::frameCount);
    EXPECT_TRUE(line.starts_with(std::string(RuleChecker::kBrokenPrefix) + frame + " (seed 42): ")) << line;
    EXPECT_NE(line.find("; replay: overtake --headless --explore --seed 42 --frames " + frame), std::string::npos) << line;
    EXPECT_EQ(checker().broken(), 1);
}

TEST_F(RuleCheckerTest, NoCounterGoesNegativeAndTheLevelNeverGoesDown) {
    profile->powerUpCounts[kTurtle] = -1;
    Frames(1);
    // Back to zero, so the second break can come only from the lowered level, which is reported
    // under the same rule as a negative count.
    profile->powerUpCounts[kTurtle] = 0;
    profile->playerLevel -= 1;
    Frames(1);
    EXPECT_EQ(Broken(), (std::vector<std::string>{kCounter, kCounter}));
}

TEST_F(RuleCheckerTest, TheRoadRunsAtTheBaseSpeedWhenNothingHoldsItBack) {
    eng::EventSystem& ui = engine->Get<eng::EventSystem>();
    eng::Button* brake = Find("BrakeButton")->GetComponent<eng::Button>();
    // A finger on the brake slows the road: no break while it holds.
    ui.ControlDown(*brake, 3);
    Frames(10);
    // The release names the same pointer, 3, that pressed. The ten frames after it cover the
    // road's return to speed, which must not count as a break either.
    ui.ControlUp(*brake, 3);
    Frames(10);
    EXPECT_TRUE(Broken().empty());
    // A brake's release lost on the way leaves the road slow with nothing held.
    gc->StartSkiding(true);
    Frames(1);
    EXPECT_EQ(Broken(),
              std::vector<std::string>{"with nothing held, no power-up and no skid the road moves at the base speed"});
}

TEST_F(RuleCheckerTest, AHiddenControlIsNeverHeld) {
    gc->ChangeScreens("pause");
    Frames(1);
    EXPECT_TRUE(Broken().empty());
    // The game panel is hidden: its brake cannot be pressed.
    gc->controlBtnBrake->GetComponent<eng::Button>()->SetPressed(true);
    // The press was set on the button itself, not through the event system, so the checker has to
    // find it from the button's state.
    Frames(1);
    EXPECT_EQ(Broken(), std::vector<std::string>{"no hidden control is held"});
}

TEST_F(RuleCheckerTest, TheStoredRecordIsTheLiveProfileAfterASave) {
    profile->qualityLevel = 1;
    profile->Save();
    Frames(1);
    EXPECT_TRUE(Broken().empty());
    EXPECT_EQ(log.Count("Save seen: other: " + eng::Prefs::GetString(profile_keys::kSaveRecord)), 1);
    // A change after the save in the same frame is lost to a kill.
    profile->qualityLevel = 2;
    profile->Save();
    // The record now holds 2 and the live profile 0 when the frame's check compares them.
    profile->qualityLevel = 0;
    Frames(1);
    EXPECT_EQ(Broken(), std::vector<std::string>{"the stored record equals the live profile after a save"});
}

// Has no SetUp of its own, because each case must choose its car before the checker is engaged and
// the scene starts.
class RuleCheckerLockedCarTest : public testing_support::RunSceneTest {};

TEST_F(RuleCheckerLockedCarTest, ALockedCarNeverReachesARun) {
    struct Case {
        int category, car;
        bool unlocked;
        bool broken;
    };
    // Car 3 of category 3 breaks a rule without its unlock record and passes with it; the last two
    // cars pass with none stored.
    const Case cases[] = {{3, 3, false, true}, {3, 3, true, false}, {3, 0, false, false}, {4, 7, false, false}};
    for (const Case& c : cases) {
        // The old engine goes before the new one is built; assigning alone would have both alive
        // for a moment.
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        log.Clear();
        // Stored before Load, so the record is in place when the scene is built.
        if (c.unlocked) eng::Prefs::SetString(car_unlock::Key(c.category, c.car), car_unlock::UnlockedValue(c.category, c.car));
        Load(5);
        profile->catID = c.category;
        profile->carID = c.car;
        engine->Get<RuleChecker>().Engage(1, "overtake");
        Start();
        Frames(2);
        EXPECT_EQ(log.ContainsPrefix(RuleChecker::kBrokenPrefix), c.broken) << c.category << "/" << c.car;
    }
}

}  // namespace
