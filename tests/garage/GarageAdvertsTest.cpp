// The garage's advert buttons over the SDK stand-in: each shows the rewarded video and grants
// its reward once the video reports it, one reward an hour; with no video ready they look
// unusable and say so; the short video grants nothing; a player with no way to pay for fuel in a
// build without adverts has a free tank once a day.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/AdsManager.h"
#include "garage/GarageSceneFixture.h"
#include "platform/ads/AdSdk.h"
#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "platform/prefs/Prefs.h"

using namespace eng;

namespace {

class GarageAdvertsTest : public testing_support::GarageSceneTest {
protected:
    AdSdk& sdk() { return engine->Get<AdSdk>(); }

    // The ads manager as the boot scene leaves it, then the garage. With `adverts` false the
    // game runs without one (a garage opened straight from the command line).
    void StartGarage(bool adverts = true) {
        if (adverts) {
            AdSimulation& sim = sdk().simulation;
            sim.loadDelayMin = sim.loadDelayMax = 0.5f;
            sim.loadFailureChance = sim.showFailureChance = sim.playbackFailureChance = 0.f;
            sim.rewardedSeconds = 1.f;
            auto* ads = world().CreateObject("AdsManager")->AddComponent<AdsManager>();
            ads->adsId = "a0123456789abc";
            ads->adsKey = "0123456789abcdef0123456789abcdef0";
            ads->interstitialId = "b00000000000f1";
            ads->rewardedId = "c00000000000e2";
            Frames(1);
        }
        Load();
        Prefs::SetInt("pp", 1);
        profile->rewardAdTimeDate = "1/1/2024 12:00:00 AM";
        Start();
    }
    // Until the placements are handed over (7 s after the manager starts) and loaded.
    void WaitForTheVideo() { Seconds(8.0); }
    // Plays the video to its end and closes it, as a player does.
    void WatchTheVideo() {
        for (int i = 0; i < 600 && sdk().overlay().showing; ++i) {
            Frames(1);
            sdk().Close();
        }
        Frames(1);
    }
    // The screen that holds the button, opened.
    void OpenScreenOf(Button* b) {
        for (Transform* t = b->transform(); t; t = t->parent()) {
            if (t->object() == garage->fuelPopup) return garage->ChangeScreen("fuel");
            if (t->object() == garage->shopPanel) return garage->ChangeScreen("shop");
        }
        garage->ChangeScreen("main");
        if (!garage->steadyActive()) garage->Btn_Steady();
    }
    static bool GivesGems(Button* b) { return b->HasBinding("MainMenuGarage.Btn_ShowRewardAd(gem100)"); }
    std::string Record() const { return Prefs::GetString("QuarvelStudio.kvq"); }
};

TEST_F(GarageAdvertsTest, EveryAdvertButtonGrantsItsRewardOnceTheVideoReportsIt) {
    StartGarage();
    WaitForTheVideo();
    ASSERT_EQ(garage->advertButtons.size(), 4u);
    for (Button* b : garage->advertButtons) {
        SCOPED_TRACE(b->object()->name);
        OpenScreenOf(b);
        profile->totalGemCount = 10;
        profile->totalFuelCount = 5;
        profile->rewardAdTimeDate = "1/1/2024 12:00:00 AM";
        b->Click();
        ASSERT_TRUE(sdk().overlay().showing) << "the press shows the rewarded video";
        EXPECT_EQ(profile->totalGemCount, 10);
        EXPECT_EQ(profile->totalFuelCount, 5);
        ForgetSound();
        WatchTheVideo();
        EXPECT_EQ(profile->totalGemCount, GivesGems(b) ? 110 : 10);
        EXPECT_EQ(profile->totalFuelCount, GivesGems(b) ? 5 : 11);
        EXPECT_NE(Record().find("\"totalGemCount_SR\":" + std::to_string(profile->totalGemCount)), std::string::npos)
            << "a reward is kept at once";
        EXPECT_EQ(LastSound(), "success");
        Seconds(1.0);  // the next video loads
    }

    // A video that breaks off grants nothing, once.
    sdk().simulation.playbackFailureChance = 1.f;
    Button* gems = garage->advertButtons[1];
    OpenScreenOf(gems);
    profile->totalGemCount = 10;
    profile->rewardAdTimeDate = "1/1/2024 12:00:00 AM";
    gems->Click();
    WatchTheVideo();
    EXPECT_EQ(profile->totalGemCount, 10);
    EXPECT_TRUE(log.ContainsPrefix("The rewarded video failed"));
}

// Each video pays, then the next reward waits an hour from that one: the 10,000-gem car is not
// a hundred videos in a row away.
TEST_F(GarageAdvertsTest, AnAdvertRewardIsReadyAnHourAfterTheLastOne) {
    StartGarage();
    WaitForTheVideo();
    Button* gems = garage->advertButtons[1];
    ASSERT_TRUE(GivesGems(gems));
    OpenScreenOf(gems);
    profile->totalGemCount = 10;
    gems->Click();
    WatchTheVideo();
    EXPECT_EQ(profile->totalGemCount, 110);
    const DateTime now = Clock::UtcNow();
    const std::optional<DateTime> stamp = DateTime::ParseEnUS(profile->rewardAdTimeDate);
    ASSERT_TRUE(stamp);
    EXPECT_LE(now - *stamp, 2) << "stamped as the reward was granted";
    Clock::SetOverride(*stamp);
    EXPECT_NE(Record().find("\"rewardAdTimeDate_SR\":\"" + stamp->ToEnUS()), std::string::npos);
    Seconds(1.0);
    struct Case {
        std::int64_t later;
        bool shows;
    };
    for (const Case& c : {Case{0, false}, Case{DateTime::kHour - 60, false}, Case{DateTime::kHour, true}}) {
        SCOPED_TRACE(c.later);
        Clock::SetOverride(stamp->AddSeconds(c.later));
        log.Clear();
        gems->Click();
        EXPECT_EQ(sdk().overlay().showing, c.shows);
        EXPECT_EQ(log.Contains("Reward Not Ready yet"), !c.shows);
        WatchTheVideo();
    }
    EXPECT_EQ(profile->totalGemCount, 210);
}

// The shop's short video is the skippable advert: it plays and grants nothing of its own.
TEST_F(GarageAdvertsTest, TheShortVideoShowsTheSkippableAdvertAndGrantsNothing) {
    StartGarage();
    Frames(1);
    garage->ChangeScreen("shop");
    Button* skip = nullptr;
    for (Transform* t : garage->shopPanel->transform()->children())
        if (Button* b = t->object()->GetComponent<Button>(); b && b->HasBinding("MainMenuGarage.Btn_ShowSkipableAds"))
            skip = b;
    ASSERT_TRUE(skip);
    EXPECT_EQ(TextAt(skip->object(), {0})->text(), "SHORT VIDEO");
    skip->Click();
    EXPECT_FALSE(sdk().overlay().showing);
    EXPECT_TRUE(Shown(garage->noVideoNotice)) << "no advert loaded yet, and it says so";

    WaitForTheVideo();
    profile->totalGemCount = 10;
    profile->totalFuelCount = 1;
    skip->Click();
    EXPECT_TRUE(sdk().overlay().showing);
    WatchTheVideo();
    EXPECT_EQ(profile->totalGemCount, 10);
    EXPECT_EQ(profile->totalFuelCount, 1);
}

TEST_F(GarageAdvertsTest, WithNoVideoReadyTheButtonsLookUnusableAndSaySoWhenPressed) {
    StartGarage();
    Frames(1);
    // The placements are not handed over yet: nothing can play.
    std::vector<Color> greyed;
    for (Button* b : garage->advertButtons) greyed.push_back(b->GetComponent<Image>()->color);
    for (Button* b : garage->advertButtons) {
        SCOPED_TRACE(b->object()->name);
        OpenScreenOf(b);
        profile->totalGemCount = 500;
        profile->totalFuelCount = 5;
        log.Clear();
        ForgetSound();
        b->Click();
        EXPECT_FALSE(sdk().overlay().showing);
        EXPECT_EQ(LastSound(), "fail");
        EXPECT_TRUE(log.Contains("No video available"));
        EXPECT_TRUE(Shown(garage->noVideoNotice));
        EXPECT_EQ(TextAt(garage->noVideoNotice, {0})->text(), "No video available");
        EXPECT_EQ(profile->totalGemCount, 500);
        EXPECT_EQ(profile->totalFuelCount, 5);
    }
    Seconds(2.1);
    EXPECT_FALSE(Shown(garage->noVideoNotice));

    WaitForTheVideo();
    for (std::size_t k = 0; k < garage->advertButtons.size(); ++k) {
        const Color now = garage->advertButtons[k]->GetComponent<Image>()->color;
        EXPECT_GT(now.a, greyed[k].a) << "a button whose video is ready looks usable again";
    }
}

// In a build without adverts the stranded player (no run, no refill) sees a button that says it
// fills the tank, and it does so once a day; the video button gives nothing without a video.
TEST_F(GarageAdvertsTest, AStrandedPlayerWithoutAdvertsHasAFreeTankOnceADay) {
    const DateTime now = DateTime::FromCivil(2025, 3, 7, 21, 5, 0);
    struct Case {
        bool adverts;
        int fuel, gems;
        bool offered;
    };
    const Case cases[] = {{false, 1, 100, true}, {false, 0, 0, true},    {false, 1, 101, false},
                          {false, 2, 50, false}, {false, 11, 0, false},  {true, 1, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.adverts ? "adverts, " : "no adverts, ") << c.fuel << " fuel, " << c.gems << " gems");
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        Clock::SetOverride(now);
        StartGarage(c.adverts);
        profile->totalFuelCount = c.fuel;
        profile->totalGemCount = c.gems;
        garage->ChangeScreen("fuel");
        garage->Btn_ShowRewardAd("fuel10");
        EXPECT_EQ(profile->totalFuelCount, c.fuel) << "the video button gives nothing without a video";
        ASSERT_TRUE(garage->freeTankButton);
        EXPECT_EQ(Shown(garage->freeTankButton), c.offered);
        if (!c.offered) continue;
        EXPECT_EQ(TextAt(garage->freeTankButton, {0})->text(), "FREE TANK TODAY");
        garage->freeTankButton->GetComponent<Button>()->Click();
        EXPECT_EQ(profile->totalFuelCount, 11);
        EXPECT_EQ(profile->totalGemCount, c.gems);
        EXPECT_NE(Record().find("\"totalFuelCount_SR\":11"), std::string::npos);

        // Stranded again the same day: no second tank.
        profile->totalFuelCount = 1;
        Clock::SetOverride(now.AddSeconds(DateTime::kDay - 60));
        garage->ChangeScreen("fuel");
        EXPECT_FALSE(Shown(garage->freeTankButton));
        garage->Btn_FreeTank();
        EXPECT_EQ(profile->totalFuelCount, 1);
        // The next day it is there again.
        Clock::SetOverride(now.AddSeconds(DateTime::kDay));
        garage->ChangeScreen("fuel");
        EXPECT_TRUE(Shown(garage->freeTankButton));
    }
}

}  // namespace
