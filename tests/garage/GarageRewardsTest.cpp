/*
 * Checks every gem and unit of fuel that the garage hands out or sells here: the daily bonus, the
 * ladder of day rewards, advert rewards, tank refills and power-ups. A test fixes the clock at
 * kNow, fills in the profile and the preferences, runs the first frame, then calls the garage's
 * button methods directly. What happened is read back from the profile's counters, the
 * preferences, the log and the last sound. Dates and counters have to be in place before that
 * first frame, because the daily bonus is already decided in it. Tests that need a fresh start for
 * each case rebuild the engine and clear the log.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "garage/GarageSceneFixture.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/prefs/Prefs.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {

// As text this is 3/7/2025 9:05:00 PM. The stamps written out by hand further down are chosen
// against it, so moving it changes which of them are due.
const DateTime kNow = DateTime::FromCivil(2025, 3, 7, 21, 5, 0);

// The profile and garage pointers used by these helpers belong to the current engine. After a test
// rebuilds the engine, StartAt() has to run before any of them is used again, since its Load() is
// what finds the new objects.
class GarageRewardsTest : public testing_support::GarageSceneTest {
protected:
    // A garage visit at kNow with the profile's dates and counters as given; the daily bonus is
    // not due unless a test moves the last reward back.
    void StartAt(std::string lastPlay = kNow.ToEnUS(), std::string rewardAd = kNow.ToEnUS(), int gems = 100, int fuel = 5) {
        // The clock is fixed before the first frame, so the check made at start compares the
        // stamps with exactly kNow and the cases a minute either side of a limit stay exact.
        Clock::SetOverride(kNow);
        Load();
        // With the privacy question already answered the garage opens on its main menu; otherwise
        // the privacy popup would be in front.
        Prefs::SetInt("pp", 1);
        // Written between Load(), which finds the profile, and Start(), whose frame already
        // compares lastPlayTimeDate with the clock. Set any later, the date would miss the check
        // made at start.
        profile->lastPlayTimeDate = std::move(lastPlay);
        profile->rewardAdTimeDate = std::move(rewardAd);
        profile->totalGemCount = gems;
        profile->totalFuelCount = fuel;
        Start();
    }
    // Counts the counter's children by their own active flag, so the result does not depend on
    // whether the panel around them is shown.
    int ShownPips() const {
        int n = 0;
        for (int k = 0; k < garage->fuelCounter->transform()->childCount(); ++k) n += Shown(garage->fuelCounter->child(k)) ? 1 : 0;
        return n;
    }
    // The profile as it was last saved, in text form. Searching it for a piece such as
    // "totalGemCount_SR":200 tells a change that was saved from one that is only in memory.
    std::string Record() const { return Prefs::GetString("QuarvelStudio.kvq"); }
};

TEST_F(GarageRewardsTest, TheFuelCounterTellsTheTruthAboveTen) {
    // Eleven units is what a full refill gives, one more than there are pips, so the row is full
    // at 10 while the text still has to say 11.
    StartAt(kNow.ToEnUS(), kNow.ToEnUS(), 100, 11);
    ASSERT_EQ(garage->fuelCounter->transform()->childCount(), 10);
    EXPECT_EQ(ShownPips(), 10);
    EXPECT_EQ(garage->fuelCountText->text(), "11");
    struct Case {
        int fuel;
        int pips;
    };
    // The amounts jump up and down on purpose: after 0 the pips must come back for 11, and after
    // 50 all but two must go out again. A debt of -2 lights no pip, yet the text still shows -2.
    for (const Case& c : {Case{10, 10}, Case{3, 3}, Case{0, 0}, Case{11, 10}, Case{-2, 0}, Case{1, 1}, Case{50, 10}, Case{2, 2}}) {
        profile->totalFuelCount = c.fuel;
        // Changing the profile alone is not enough for the check; the screen change is what brings
        // the counter up to date with it.
        garage->ChangeScreen("main");
        EXPECT_EQ(ShownPips(), c.pips) << c.fuel;
        EXPECT_EQ(garage->fuelCountText->text(), std::to_string(c.fuel));
    }
}

// The limit is a full 24 hours, not a new calendar date: 23h59 gives nothing although the date has
// changed, and exactly 24h is enough. Three days away still earn a single bonus of 100 gems.
TEST_F(GarageRewardsTest, DailyBonusComesOnceADayHasPassed) {
    struct Case {
        const char* name;
        // Negative values put the last reward in the future: -kHour becomes AddSeconds(+kHour),
        // which is 10:05 PM on the same day.
        std::int64_t secondsAgo;
        bool granted;
    };
    const Case cases[] = {
        {"23h59", DateTime::kDay - 60, false},
        {"24h", DateTime::kDay, true},
        {"three days", 3 * DateTime::kDay, true},
        {"in the future", -DateTime::kHour, false},
    };
    for (const Case& c : cases) {
        // The old engine is destroyed before the next is built. A plain assignment would construct
        // the new one while the old one was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
        // Without this, a "New Reward!" line from an earlier case could satisfy or spoil the
        // checks of the next one.
        log.Clear();
        const std::string last = kNow.AddSeconds(-c.secondsAgo).ToEnUS();
        StartAt(last, kNow.ToEnUS(), 100, 5);
        EXPECT_TRUE(log.Contains("LastDay: " + last)) << c.name;
        EXPECT_TRUE(log.Contains("CurrDay: " + kNow.ToEnUS())) << c.name;
        EXPECT_EQ(log.Contains("New Reward!"), c.granted) << c.name;
        EXPECT_EQ(profile->totalGemCount, c.granted ? 200 : 100) << c.name;
        // The bonus fills the tank up to 11 rather than adding a fixed amount, so 5 becomes 11.
        EXPECT_EQ(profile->totalFuelCount, c.granted ? 11 : 5) << c.name;
        EXPECT_EQ(profile->lastPlayTimeDate, c.granted ? kNow.ToEnUS() : last) << c.name;
        // A granted bonus must already be in the saved record once the garage has started; without
        // a grant the figure 200 must not appear there.
        EXPECT_EQ(Record().find("\"totalGemCount_SR\":200") != std::string::npos, c.granted) << c.name;
    }
}

TEST_F(GarageRewardsTest, AnUnreadableLastRewardDateGrantsTheBonusAndRepairsTheDate) {
    // An unreadable date counts as due. Replacing it with the present time is what keeps the bonus
    // from being granted again at every later start.
    StartAt("not a date", kNow.ToEnUS(), 100, 5);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("New Reward!"));
    EXPECT_EQ(profile->totalGemCount, 200);
    EXPECT_EQ(profile->totalFuelCount, 11);
    EXPECT_EQ(profile->lastPlayTimeDate, kNow.ToEnUS());
    // The garage started all the same.
    EXPECT_TRUE(Shown(garage->mainMenuPanel));
    EXPECT_NE(ShownCar(), nullptr);
}

// A refill needs more than 100 gems, so 101 passes and 100 does not. The free refill has the same
// threshold but takes nothing, while the paid one takes 100. Both fill the tank to 11 and refuse
// when it already holds 11 or more.
TEST_F(GarageRewardsTest, FuelRefills) {
    struct Case {
        const char* name;
        int overload;  // 0: Btn_BuyFuel(), 1: Btn_BuyFuel(true), 2: Btn_BuyFuel(false)
        int fuel;
        int gems;
        int gemsAfter;
        int fuelAfter;
        const char* sound;
        bool toMain;
    };
    const Case cases[] = {
        {"free refill, 101 gems", 0, 1, 101, 101, 11, "success", true},
        {"free refill, 100 gems", 0, 1, 100, 100, 1, "fail", false},
        {"paid refill, 101 gems", 1, 1, 101, 1, 11, "success", true},
        {"paid refill, 100 gems", 1, 1, 100, 100, 1, "fail", false},
        {"paid refill, 10 units", 1, 10, 500, 400, 11, "success", true},
        // A refill of a full tank (or a fuller one) would charge for nothing or lower it.
        {"paid refill, full tank", 1, 11, 500, 500, 11, "fail", false},
        {"paid refill, 50 units", 1, 50, 500, 500, 50, "fail", false},
        {"free refill, 50 units", 0, 50, 500, 500, 50, "fail", false},
        {"closed", 2, 1, 500, 500, 1, "", true},
    };
    StartAt();
    for (const Case& c : cases) {
        profile->totalGemCount = c.gems;
        profile->totalFuelCount = c.fuel;
        // Opening the popup first makes the outcome visible: a refill or a close leads to the main
        // menu, and a refusal leaves the popup standing.
        garage->ChangeScreen("fuel");
        ForgetSound();
        // The record is removed before the press, so finding the key afterwards proves that this
        // very press saved the profile.
        Prefs::DeleteKey("QuarvelStudio.kvq");
        // No argument and a bool argument reach different overloads. For the second, the
        // comparison yields true for a paid refill (1) and false for closing the popup (2).
        if (c.overload == 0) garage->Btn_BuyFuel();
        else garage->Btn_BuyFuel(c.overload == 1);
        EXPECT_EQ(profile->totalGemCount, c.gemsAfter) << c.name;
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter) << c.name;
        EXPECT_EQ(LastSound(), c.sound) << c.name;
        EXPECT_EQ(Shown(garage->mainMenuPanel), c.toMain) << c.name;
        EXPECT_EQ(Shown(garage->fuelPopup), !c.toMain) << c.name;
        // One side is turned into a std::string so that the characters are compared; two plain
        // char pointers would be compared by address.
        EXPECT_EQ(Prefs::HasKey("QuarvelStudio.kvq"), std::string(c.sound) == "success") << c.name;
    }
}

// A refused purchase says why on screen, not only by its sound; a refill button that cannot act
// looks it.
TEST_F(GarageRewardsTest, ARefusedPurchaseSaysWhyAndARefillThatCannotActLooksIt) {
    struct Case {
        // Selects both the screen that is opened and the button that is pressed; the text "BUY
        // parachute" is reached as the last choice, when none of the others match.
        const char* what;
        int fuel, gems;
        const char* notice;  // "" for none
    };
    const Case cases[] = {
        {"FULL TANK", 11, 500, "Your tank is already full"}, {"FULL TANK", 50, 500, "Your tank is already full"},
        {"FULL TANK", 5, 100, "Not enough gems"},           {"FULL TANK", 5, 500, ""},
        {"BUY turtle", 5, 1000, "Not enough gems"},         {"BUY turtle", 5, 1001, ""},
        {"BUY parachute", 5, 2000, "Not enough gems"},     {"FUEL VIDEO", 11, 0, "Your tank is already full"},
    };
    StartAt(kNow.ToEnUS(), kNow.ToEnUS(), 500, 5);
    Button* shopRefill = garage->refillButtons.back();
    // Taken with 500 gems and 5 units, a state in which the refill can act, so this colour is the
    // yardstick for a usable button in the cases below.
    const Color usable = shopRefill->GetComponent<Image>()->color;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " with " << c.fuel << " fuel, " << c.gems << " gems");
        profile->totalFuelCount = c.fuel;
        profile->totalGemCount = c.gems;
        // Hidden by hand before each press, so a notice seen afterwards comes from this press and
        // is not left over from the previous case.
        garage->noVideoNotice->SetActive(false);
        const std::string what = c.what;
        garage->ChangeScreen(what == "FULL TANK" ? "shop" : what == "BUY turtle" ? "turtle" : what == "FUEL VIDEO" ? "fuel" : "para");
        // The advert stamp is kNow here, so the advert would not be due either, but the player
        // must be told about the full tank.
        if (what == "FUEL VIDEO") {
            garage->Btn_ShowRewardAd("fuel10");
        } else if (what == "FULL TANK") {
            // Both conditions of the refill together: room in the tank (below 11) and strictly
            // more than 100 gems. With 5 units and exactly 100 gems the button has to look
            // unusable.
            const bool canAct = c.fuel < 11 && c.gems > 100;
            EXPECT_EQ(shopRefill->GetComponent<Image>()->color == usable, canAct);
            shopRefill->Click();
        } else {
            garage->Btn_BuyPowerUps(what == "BUY turtle" ? 0 : 1);
        }
        // An empty text in the table means that no notice may appear, which is the case for the
        // two purchases that go through.
        EXPECT_EQ(Shown(garage->noVideoNotice), *c.notice != '\0');
        if (*c.notice) EXPECT_EQ(TextAt(garage->noVideoNotice, {0})->text(), c.notice);
    }
}

// Every greyed button looks the same, however bright its own colour: day 7's gold is no lighter
// when it cannot be claimed.
TEST_F(GarageRewardsTest, EveryGreyedDayLooksAlike) {
    StartAt();
    // The next day in order is the first, but the last claim was made just now, so no day is due
    // and every button has to be greyed.
    Prefs::SetInt("dayRewardNext", 0);
    Prefs::SetString("dayRewardLast", kNow.ToEnUS());
    garage->ChangeScreen("reward");
    const Color first = garage->dayButtons[0]->GetComponent<Image>()->color;
    for (Button* b : garage->dayButtons) EXPECT_EQ(b->GetComponent<Image>()->color, first) << b->object()->name;
}

// A purchase needs strictly more gems than the price: 1000 gems do not buy the turtle at 1000, and
// 1001 leave 1. Sold or refused, the press ends on the main menu.
TEST_F(GarageRewardsTest, PowerUpsCostMoreThanTheirPrice) {
    struct Case {
        int id;
        int gems;
        int gemsAfter;
        int turtles;
        int parachutes;
        const char* sound;
    };
    const Case cases[] = {
        {0, 1000, 1000, 0, 0, "fail"}, {0, 1001, 1, 1, 0, "success"},
        {1, 2000, 2000, 0, 0, "fail"}, {1, 2001, 1, 0, 1, "success"},
    };
    StartAt();
    for (const Case& c : cases) {
        profile->totalGemCount = c.gems;
        profile->powerUpCounts[kTurtle] = 0;
        profile->powerUpCounts[kParachute] = 0;
        // The turtle screen is open for both ids, which shows that the argument decides what is
        // sold and not the box on screen.
        garage->ChangeScreen("turtle");
        ForgetSound();
        garage->Btn_BuyPowerUps(c.id);
        EXPECT_EQ(profile->totalGemCount, c.gemsAfter) << c.id << "/" << c.gems;
        EXPECT_EQ(profile->powerUpCounts[kTurtle], c.turtles);
        EXPECT_EQ(profile->powerUpCounts[kParachute], c.parachutes);
        EXPECT_EQ(LastSound(), c.sound);
        EXPECT_TRUE(Shown(garage->mainMenuPanel));
    }
    // An id past the power-up table does nothing at all, not even a screen change.
    profile->totalGemCount = 9999;
    garage->ChangeScreen("shop");
    ForgetSound();
    // The count itself is the first index past the table, the value a check written with the wrong
    // comparison would let through.
    garage->Btn_BuyPowerUps(kPowerUpCount);
    EXPECT_EQ(profile->totalGemCount, 9999);
    EXPECT_TRUE(Shown(garage->shopPanel));
    EXPECT_EQ(LastSound(), "");
}

// Follows the ladder through more than one full round with the clock moved by hand. A claim must
// be for the next day in order and at least 24 hours after the last one; each claim moves
// dayRewardNext on and stamps dayRewardLast.
TEST_F(GarageRewardsTest, DayRewardsAreALadderOfOneClaimADay) {
    StartAt();
    // Forgets the sound first, so the returned name belongs to this press, and an empty name means
    // that the press played nothing.
    auto press = [this](int day) {
        ForgetSound();
        garage->Btn_DailyReward(day);
        return LastSound();
    };
    garage->ChangeScreen("reward");
    EXPECT_EQ(garage->dayStatusLabels[0]->text(), "CLAIM NOW");
    // Only the first day in order, and each day once.
    EXPECT_EQ(press(6), "fail");
    EXPECT_EQ(profile->totalGemCount, 100);
    EXPECT_EQ(press(0), "success");
    EXPECT_EQ(profile->totalGemCount, 200);
    EXPECT_EQ(profile->totalFuelCount, 11);
    EXPECT_NE(Record().find("\"totalGemCount_SR\":200"), std::string::npos) << "a claim is kept at once";
    EXPECT_EQ(Prefs::GetInt("dayRewardNext"), 1);
    EXPECT_EQ(Prefs::GetString("dayRewardLast"), kNow.ToEnUS());
    // Three different reasons to refuse: day 0 is already claimed, day 1 is next but its 24 hours
    // have not passed, and day 6 is out of order.
    for (int day : {0, 1, 6}) EXPECT_EQ(press(day), "fail") << day;
    EXPECT_EQ(profile->totalGemCount, 200);
    // The claimed day and the next look it; none of them looks claimable.
    EXPECT_EQ(garage->dayStatusLabels[0]->text(), "CLAIMED");
    EXPECT_EQ(garage->dayStatusLabels[1]->text(), "TOMORROW");
    // Remembered while the second day is still waiting, to compare with the same button once it is
    // due.
    const Color greyed = garage->dayButtons[1]->GetComponent<Image>()->color;
    // One minute short of a day after the claim is still refused; the next step moves to exactly
    // one day, which is accepted.
    Clock::SetOverride(kNow.AddSeconds(DateTime::kDay - 60));
    EXPECT_EQ(press(1), "fail");
    Clock::SetOverride(kNow.AddSeconds(DateTime::kDay));
    // The labels and colours are read after the screen has been opened again at the new time,
    // since the clock was moved behind its back.
    garage->ChangeScreen("reward");
    EXPECT_EQ(garage->dayStatusLabels[1]->text(), "CLAIM NOW");
    EXPECT_GT(garage->dayButtons[1]->GetComponent<Image>()->color.a, greyed.a) << "the day that is due looks claimable";
    EXPECT_EQ(press(1), "success");
    EXPECT_EQ(profile->totalGemCount, 300);

    // The table: gems added, the tank filled to the figure (a fuller tank keeps its fuel: a
    // reward never lowers it); after the seventh day the ladder starts again.
    struct Case {
        // Days count from 0 here, so 6 is the seventh day and its next value is 0. fuelAfter is
        // the larger of the fuel before and the day's figure: 4 becomes 30 on day 5, and 50 stays
        // 50 on day 3.
        int day, fuelBefore, gemsAdded, fuelAfter, next;
    };
    const Case cases[] = {{2, 3, 200, 11, 3}, {3, 50, 500, 50, 4}, {4, 0, 100, 11, 5}, {5, 4, 1000, 30, 6}, {6, 3, 5000, 50, 0},
                          {0, 50, 100, 50, 1}, {1, 20, 100, 20, 2}};
    // The second day was claimed one day after kNow. The loop adds a day before each press, so its
    // first claim falls two days after kNow, exactly 24 hours after the previous one.
    std::int64_t at = DateTime::kDay;
    for (const Case& c : cases) {
        at += DateTime::kDay;
        Clock::SetOverride(kNow.AddSeconds(at));
        profile->totalGemCount = 10;
        profile->totalFuelCount = c.fuelBefore;
        EXPECT_EQ(press(c.day), "success") << c.day;
        EXPECT_EQ(profile->totalGemCount, 10 + c.gemsAdded) << c.day;
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter) << c.day;
        EXPECT_EQ(Prefs::GetInt("dayRewardNext"), c.next) << c.day;
    }
    // Days outside the ladder are ignored without even the refusal sound, unlike a real day
    // pressed too early.
    for (int day : {7, -1}) EXPECT_EQ(press(day), "") << day;
}

TEST_F(GarageRewardsTest, TheDayLadderReadsItsDateLikeTheDailyBonus) {
    struct Case {
        const char* stamp;
        bool due;
    };
    const Case cases[] = {{"3/6/2025 9:05:00 PM", true},   // a day ago
                          {"3/6/2025 9:06:00 PM", false},  // a minute short of a day
                          {"3/8/2025 9:00:00 PM", false},  // in the future, within a day
                          {"yesterday", true}};            // unreadable: due, and mended
    StartAt();
    for (const Case& c : cases) {
        // Set again for every case, because a successful claim moves the ladder on to day 3 and
        // the next press of day 2 would then be out of order.
        Prefs::SetInt("dayRewardNext", 2);
        Prefs::SetString("dayRewardLast", c.stamp);
        profile->totalGemCount = 10;
        log.Clear();
        ForgetSound();
        garage->Btn_DailyReward(2);
        EXPECT_EQ(LastSound(), c.due ? "success" : "fail") << c.stamp;
        // This day is worth 200 gems, so 10 becomes 210 when it is due.
        EXPECT_EQ(profile->totalGemCount, c.due ? 210 : 10) << c.stamp;
        EXPECT_EQ(Prefs::GetString("dayRewardLast"), c.due ? kNow.ToEnUS() : c.stamp) << c.stamp;
    }
    // The log is cleared at the start of every case, so this counts the warnings of the last one
    // alone. The unreadable stamp has to stay last in the table.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
}

// Every way the garage gives gems and fuel away, with a tank fuller than the reward's figure and
// a gem total near the top of the range: the fuel stays, the gems stop at the largest total.
TEST_F(GarageRewardsTest, NoRewardLowersFuelOrWrapsTheGems) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int fuelBefore;
        int fuelAfter;
        int gemsAdded;  // with 1,000 gems before
    };
    const Case cases[] = {
        {"daily bonus", 50, 50, 100}, {"daily bonus", 3, 11, 100}, {"day 1", 50, 50, 100}, {"day 6", 40, 40, 1000},
        {"day 6", 20, 30, 1000},      {"day 7", 50, 50, 5000},     {"fuel10", 30, 30, 0},  {"gem100", 50, 50, 100},
        {"day7", 60, 60, 5000},
    };
    StartAt();
    // Makes the named reward due and then hands it out. Names with a space, such as "day 7", go
    // through the ladder, while "day7" without one is an advert place and goes through
    // GiveReward().
    auto give = [&](const std::string& what) {
        if (what == "daily bonus") {
            profile->lastPlayTimeDate = kNow.AddSeconds(-DateTime::kDay).ToEnUS();
            garage->DailyCheck();
        } else if (what.rfind("day ", 0) == 0) {
            // The names count from 1 and the ladder from 0: "day 6" gives "6" and then index 5.
            const int day = std::stoi(what.substr(4)) - 1;
            Prefs::SetInt("dayRewardNext", day);
            // With no last claim on record the day is due at once, so the same day can be handed
            // out twice in a row.
            Prefs::DeleteKey("dayRewardLast");
            garage->Btn_DailyReward(day);
        } else {
            garage->callFrom = what;
            garage->GiveReward(true, "");
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->totalFuelCount = c.fuelBefore;
        profile->totalGemCount = 1000;
        give(c.what);
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter);
        EXPECT_EQ(profile->totalGemCount, 1000 + c.gemsAdded);

        // Only 50 gems fit below the limit. A reward of 100 would pass it and has to stop at kMax,
        // while fuel10 adds no gems and leaves the total at kMax - 50.
        profile->totalGemCount = kMax - 50;
        give(c.what);
        EXPECT_EQ(profile->totalGemCount, c.gemsAdded > 50 ? kMax : kMax - 50) << "a full purse stops, never wraps";
        EXPECT_NE(Record().find("\"totalGemCount_SR\":" + std::to_string(profile->totalGemCount)), std::string::npos);
    }
}

// One launch with the clock far ahead (or an edited save) stamps a date the real clock will not
// reach for years: such a stamp is set to now and grants nothing, and the reward is due again
// from there. A stamp less than a day ahead is only waited for, as before.
TEST_F(GarageRewardsTest, AStampMoreThanADayAheadIsSetToNowAndGrantsNothing) {
    struct Case {
        const char* reward;  // "bonus", "ladder" or "advert"
        std::string stamp;
        bool repaired;
    };
    const Case cases[] = {
        {"bonus", "1/1/2030 12:00:00 AM", true},   {"bonus", "12/31/9999 11:59:59 PM", true},
        {"bonus", kNow.AddSeconds(DateTime::kDay - 60).ToEnUS(), false},
        {"ladder", "1/1/2030 12:00:00 AM", true},  {"ladder", "12/31/9999 11:59:59 PM", true},
        {"ladder", kNow.AddSeconds(DateTime::kHour).ToEnUS(), false},
        {"advert", "12/31/9999 11:59:59 PM", true}, {"advert", kNow.AddSeconds(DateTime::kHour).ToEnUS(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reward) + " stamped " + c.stamp);
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        const std::string reward = c.reward;
        Clock::SetOverride(kNow);
        Load();
        Prefs::SetInt("pp", 1);
        // Only the reward under test gets the odd stamp. The other dates are set to now, so the
        // daily bonus cannot add gems of its own and blur the totals.
        profile->lastPlayTimeDate = reward == "bonus" ? c.stamp : kNow.ToEnUS();
        profile->rewardAdTimeDate = reward == "advert" ? c.stamp : kNow.ToEnUS();
        if (reward == "ladder") Prefs::SetString("dayRewardLast", c.stamp);
        profile->totalGemCount = 100;
        profile->totalFuelCount = 5;
        // For the bonus the stamp is already examined in this frame, so its repair and its warning
        // come from the start; the claim below then finds a date of now and grants nothing.
        Start();
        // Reads whichever date belongs to the reward under test, afresh at each call, so it also
        // shows a repair made in between.
        auto stamp = [&] {
            return reward == "bonus"    ? profile->lastPlayTimeDate
                   : reward == "ladder" ? Prefs::GetString("dayRewardLast")
                                        : profile->rewardAdTimeDate;
        };
        auto claim = [&] {
            if (reward == "bonus") garage->DailyCheck();
            if (reward == "ladder") garage->Btn_DailyReward(0);
            if (reward == "advert") garage->Btn_ShowRewardAd("gem100");
        };
        claim();
        EXPECT_EQ(profile->totalGemCount, 100);
        EXPECT_EQ(profile->totalFuelCount, 5);
        EXPECT_FALSE(log.Contains("No video available")) << "an advert reward that is not ready goes no further";
        EXPECT_EQ(stamp(), c.repaired ? kNow.ToEnUS() : c.stamp);
        // A repaired stamp warns exactly once, even though the bonus is checked twice by now; a
        // stamp that is merely waited for does not warn.
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.repaired ? 1 : 0);
        // A stamp less than a day ahead was left as it is, so there is no new starting point from
        // which to test the waiting time.
        if (!c.repaired) continue;
        if (reward == "bonus") EXPECT_NE(Record().find(kNow.ToEnUS()), std::string::npos) << "the mended stamp is kept";
        // From now on the reward keeps its own rhythm.
        Clock::SetOverride(kNow.AddSeconds(reward == "advert" ? DateTime::kHour : DateTime::kDay));
        log.Clear();
        claim();
        if (reward == "advert") EXPECT_TRUE(log.Contains("No video available")) << "ready again an hour later";
        else EXPECT_GT(profile->totalGemCount, 100) << "due again a day later";
    }
}

// The advert limit is inclusive: 59 minutes are too few and exactly an hour is enough. An
// unreadable stamp counts as ready, and one two hours ahead is waited for.
TEST_F(GarageRewardsTest, RewardReadinessWaitsAnHourAfterTheStamp) {
    struct Case {
        const char* name;
        std::string stamp;
        bool ready;
    };
    const Case cases[] = {
        {"30 minutes ago", kNow.AddSeconds(-30 * 60).ToEnUS(), false},
        {"59 minutes ago", kNow.AddSeconds(-59 * 60).ToEnUS(), false},
        {"an hour ago", kNow.AddSeconds(-DateTime::kHour).ToEnUS(), true},
        {"25 hours ago", kNow.AddSeconds(-25 * DateTime::kHour).ToEnUS(), true},
        {"in the future", kNow.AddSeconds(2 * DateTime::kHour).ToEnUS(), false},
        {"unreadable", "soon", true},
    };
    for (const Case& c : cases) {
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        StartAt(kNow.ToEnUS(), c.stamp);
        // A marker value: with no video to play, the press must leave the place of the last advert
        // untouched.
        garage->callFrom = "before";
        ForgetSound();
        garage->Btn_ShowRewardAd("fuel10");
        // Ready, it goes on to the video; there is none in this garage, and it says so.
        EXPECT_EQ(log.Contains("No video available"), c.ready) << c.name;
        EXPECT_EQ(log.Contains("Reward Not Ready yet"), !c.ready) << c.name;
        EXPECT_EQ(garage->callFrom, "before") << c.name;
        EXPECT_EQ(LastSound(), c.ready ? "fail" : "timmer") << c.name;
        // Nothing is granted by the press itself.
        EXPECT_EQ(profile->totalFuelCount, 5) << c.name;
        // Even the unreadable stamp stays, because the hour starts when a reward is granted and
        // not when the button is pressed.
        EXPECT_EQ(profile->rewardAdTimeDate, c.stamp) << c.name;
    }
}

TEST_F(GarageRewardsTest, AdvertRewardsActOnTheLastPlace) {
    struct Case {
        const char* place;
        int gemsAdded;
        int fuelAfter;
    };
    // A place that is not rewarded, here "day1" and the empty name, gives nothing even though the
    // advert succeeded. Fuel is filled to a figure, so "day6" turns 5 into 30.
    const Case cases[] = {{"fuel10", 0, 11}, {"gem100", 100, 5},  {"day2", 100, 11}, {"day3", 200, 11},
                          {"day6", 1000, 30}, {"day7", 5000, 50}, {"day1", 0, 5},    {"", 0, 5}};
    StartAt();
    for (const Case& c : cases) {
        profile->totalGemCount = 10;
        profile->totalFuelCount = 5;
        // An old date, so that a grant shows as a change to kNow and a missing grant as no change.
        profile->rewardAdTimeDate = "1/1/2024 12:00:00 AM";
        garage->callFrom = c.place;
        garage->GiveReward(true, "done");
        EXPECT_EQ(profile->totalGemCount, 10 + c.gemsAdded) << c.place;
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter) << c.place;
        // A granted reward starts the hour before the next one; nothing granted, nothing starts.
        const bool granted = c.gemsAdded > 0 || c.fuelAfter != 5;
        EXPECT_EQ(profile->rewardAdTimeDate, granted ? kNow.ToEnUS() : "1/1/2024 12:00:00 AM") << c.place;
    }
    // The place would be worth 100 gems, so it is the false result alone that holds them back; the
    // message is still logged.
    garage->callFrom = "gem100";
    profile->totalGemCount = 10;
    garage->GiveReward(false, "advert closed early");
    EXPECT_EQ(profile->totalGemCount, 10);
    EXPECT_TRUE(log.Contains("advert closed early"));

    EXPECT_FALSE(Shown(garage->start_Btn));
    // This callback gives no gems or fuel in the checks below; it only brings up the start button,
    // and only when the advert succeeded.
    garage->GiveThisReward(false, "no fill");
    EXPECT_FALSE(Shown(garage->start_Btn));
    EXPECT_TRUE(log.Contains("no fill"));
    garage->GiveThisReward(true, "");
    EXPECT_TRUE(Shown(garage->start_Btn));
}

TEST_F(GarageRewardsTest, AdvertButtonsThatOnlyLogAndTheVideoLocks) {
    StartAt();
    garage->Btn_ShowSkipableAds();
    garage->RewaredAds();
    EXPECT_TRUE(log.Contains(" Interstial ad call 2"));
    EXPECT_EQ(profile->totalFuelCount, 5) << "the short video grants nothing";
    EXPECT_TRUE(log.Contains("Rewarded Video"));

    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(garage->vedioLock.empty());
    for (SceneObject* o : garage->vedioLock) EXPECT_FALSE(Shown(o));
    garage->Lets_TryBtn();
    for (SceneObject* o : garage->vedioLock) EXPECT_TRUE(Shown(o));
}

}  // namespace
