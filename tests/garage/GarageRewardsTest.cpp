#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "garage/GarageSceneFixture.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/prefs/Prefs.h"

using namespace eng;

namespace {

const DateTime kNow = DateTime::FromCivil(2025, 3, 7, 21, 5, 0);

class GarageRewardsTest : public testing_support::GarageSceneTest {
protected:
    // A garage visit at kNow with the profile's dates and counters as given; the daily bonus is
    // not due unless a test moves the last reward back.
    void StartAt(std::string lastPlay = kNow.ToEnUS(), std::string rewardAd = kNow.ToEnUS(), int gems = 100, int fuel = 5) {
        Clock::SetOverride(kNow);
        Load();
        Prefs::SetInt("pp", 1);
        profile->lastPlayTimeDate = std::move(lastPlay);
        profile->rewardAdTimeDate = std::move(rewardAd);
        profile->totalGemCount = gems;
        profile->totalFuelCount = fuel;
        Start();
    }
    int ShownPips() const {
        int n = 0;
        for (int k = 0; k < garage->fuelCounter->transform()->childCount(); ++k) n += Shown(garage->fuelCounter->child(k)) ? 1 : 0;
        return n;
    }
    std::string Record() const { return Prefs::GetString("QuarvelStudio.kvq"); }
};

TEST_F(GarageRewardsTest, FuelPipsShowTheFuelUpToTen) {
    StartAt(kNow.ToEnUS(), kNow.ToEnUS(), 100, 11);
    ASSERT_GE(garage->fuelCounter->transform()->childCount(), 10);
    // A full tank at the first redraw keeps the pips as the scene set them up: all ten.
    EXPECT_EQ(ShownPips(), 10);
    struct Case {
        int fuel;
        int pips;
    };
    for (const Case& c : {Case{10, 10}, Case{3, 3}, Case{0, 0}, Case{11, 0}, Case{-2, 0}, Case{1, 1}, Case{50, 1}}) {
        profile->totalFuelCount = c.fuel;
        garage->ChangeScreen("main");
        EXPECT_EQ(ShownPips(), c.pips) << c.fuel;
    }
}

TEST_F(GarageRewardsTest, DailyBonusComesOnceADayHasPassed) {
    struct Case {
        const char* name;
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
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        const std::string last = kNow.AddSeconds(-c.secondsAgo).ToEnUS();
        StartAt(last, kNow.ToEnUS(), 100, 5);
        EXPECT_TRUE(log.Contains("LastDay: " + last)) << c.name;
        EXPECT_TRUE(log.Contains("CurrDay: " + kNow.ToEnUS())) << c.name;
        EXPECT_EQ(log.Contains("New Reward!"), c.granted) << c.name;
        EXPECT_EQ(profile->totalGemCount, c.granted ? 200 : 100) << c.name;
        EXPECT_EQ(profile->totalFuelCount, c.granted ? 11 : 5) << c.name;
        EXPECT_EQ(profile->lastPlayTimeDate, c.granted ? kNow.ToEnUS() : last) << c.name;
        EXPECT_EQ(Record().find("\"totalGemCount_SR\":200") != std::string::npos, c.granted) << c.name;
    }
}

TEST_F(GarageRewardsTest, AnUnreadableLastRewardDateGrantsTheBonusAndRepairsTheDate) {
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

TEST_F(GarageRewardsTest, FuelRefills) {
    struct Case {
        const char* name;
        int overload;  // 0: Btn_BuyFuel(), 1: Btn_BuyFuel(true), 2: Btn_BuyFuel(false)
        int gems;
        int gemsAfter;
        int fuelAfter;
        const char* sound;
        bool toMain;
    };
    const Case cases[] = {
        {"free refill, 101 gems", 0, 101, 101, 11, "success", true},
        {"free refill, 100 gems", 0, 100, 100, 1, "fail", false},
        {"paid refill, 101 gems", 1, 101, 1, 11, "success", true},
        {"paid refill, 100 gems", 1, 100, 100, 1, "fail", false},
        {"closed", 2, 500, 500, 1, "", true},
    };
    StartAt();
    for (const Case& c : cases) {
        profile->totalGemCount = c.gems;
        profile->totalFuelCount = 1;
        garage->ChangeScreen("fuel");
        ForgetSound();
        Prefs::DeleteKey("QuarvelStudio.kvq");
        if (c.overload == 0) garage->Btn_BuyFuel();
        else garage->Btn_BuyFuel(c.overload == 1);
        EXPECT_EQ(profile->totalGemCount, c.gemsAfter) << c.name;
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter) << c.name;
        EXPECT_EQ(LastSound(), c.sound) << c.name;
        EXPECT_EQ(Shown(garage->mainMenuPanel), c.toMain) << c.name;
        EXPECT_EQ(Shown(garage->fuelPopup), !c.toMain) << c.name;
        EXPECT_EQ(Prefs::HasKey("QuarvelStudio.kvq"), c.fuelAfter == 11) << c.name;
    }
}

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
        profile->totalTurtleCount = 0;
        profile->totalParachuteCount = 0;
        garage->ChangeScreen("turtle");
        ForgetSound();
        garage->Btn_BuyPowerUps(c.id);
        EXPECT_EQ(profile->totalGemCount, c.gemsAfter) << c.id << "/" << c.gems;
        EXPECT_EQ(profile->totalTurtleCount, c.turtles);
        EXPECT_EQ(profile->totalParachuteCount, c.parachutes);
        EXPECT_EQ(LastSound(), c.sound);
        EXPECT_TRUE(Shown(garage->mainMenuPanel));
    }
    // Another id does nothing at all, not even a screen change.
    profile->totalGemCount = 9999;
    garage->ChangeScreen("shop");
    ForgetSound();
    garage->Btn_BuyPowerUps(2);
    EXPECT_EQ(profile->totalGemCount, 9999);
    EXPECT_TRUE(Shown(garage->shopPanel));
    EXPECT_EQ(LastSound(), "");
}

TEST_F(GarageRewardsTest, DayRewardsSetTheFuelAndAddGemsWithoutSaving) {
    struct Case {
        int day;
        int fuelBefore;
        int gemsAdded;
        int fuelAfter;
    };
    const Case cases[] = {{6, 3, 5000, 50}, {0, 50, 100, 11}, {5, 0, 1000, 30}, {3, 11, 500, 11},
                          {7, 4, 0, 4},     {-1, 4, 0, 4}};
    StartAt();
    Prefs::DeleteKey("QuarvelStudio.kvq");
    for (const Case& c : cases) {
        profile->totalGemCount = 10;
        profile->totalFuelCount = c.fuelBefore;
        garage->Btn_DailyReward(c.day);
        EXPECT_EQ(profile->totalGemCount, 10 + c.gemsAdded) << c.day;
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter) << c.day;
    }
    EXPECT_FALSE(Prefs::HasKey("QuarvelStudio.kvq"));
}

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
        garage->callFrom = "before";
        ForgetSound();
        garage->Btn_ShowRewardAd("fuel10");
        EXPECT_EQ(log.Contains("Rewarded ads call"), c.ready) << c.name;
        EXPECT_EQ(log.Contains("Reward Not Ready yet"), !c.ready) << c.name;
        EXPECT_EQ(garage->callFrom, c.ready ? "fuel10" : "before") << c.name;
        EXPECT_EQ(LastSound(), c.ready ? "" : "timmer") << c.name;
        // Nothing is granted by the press itself.
        EXPECT_EQ(profile->totalFuelCount, 5) << c.name;
        EXPECT_EQ(profile->rewardAdTimeDate, c.stamp) << c.name;
    }
}

TEST_F(GarageRewardsTest, AdvertRewardsActOnTheLastPlace) {
    struct Case {
        const char* place;
        int gemsAdded;
        int fuelAfter;
    };
    const Case cases[] = {{"fuel10", 0, 11}, {"gem100", 100, 5},  {"day2", 100, 11}, {"day3", 200, 11},
                          {"day6", 1000, 30}, {"day7", 5000, 50}, {"day1", 0, 5},    {"", 0, 5}};
    StartAt();
    for (const Case& c : cases) {
        profile->totalGemCount = 10;
        profile->totalFuelCount = 5;
        garage->callFrom = c.place;
        garage->GiveReward(true, "done");
        EXPECT_EQ(profile->totalGemCount, 10 + c.gemsAdded) << c.place;
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter) << c.place;
    }
    garage->callFrom = "gem100";
    profile->totalGemCount = 10;
    garage->GiveReward(false, "advert closed early");
    EXPECT_EQ(profile->totalGemCount, 10);
    EXPECT_TRUE(log.Contains("advert closed early"));

    EXPECT_FALSE(Shown(garage->start_Btn));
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
    EXPECT_TRUE(log.Contains("Rewarded Video"));

    ASSERT_FALSE(garage->vedioLock.empty());
    for (SceneObject* o : garage->vedioLock) EXPECT_FALSE(Shown(o));
    garage->Lets_TryBtn();
    for (SceneObject* o : garage->vedioLock) EXPECT_TRUE(Shown(o));
}

}  // namespace
