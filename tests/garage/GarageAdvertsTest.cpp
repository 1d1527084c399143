// The garage's advert buttons over the SDK stand-in: each shows the rewarded video and grants
// its reward once the video reports it; with no video ready they look unusable and say so;
// a player with no way to pay for fuel is never stranded by a build without adverts.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "garage/GarageSceneFixture.h"
#include "platform/ads/AdSdk.h"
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
    ASSERT_EQ(garage->advertButtons.size(), 5u);
    for (Button* b : garage->advertButtons) {
        SCOPED_TRACE(b->object()->name);
        OpenScreenOf(b);
        profile->totalGemCount = 10;
        profile->totalFuelCount = 5;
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
    gems->Click();
    WatchTheVideo();
    EXPECT_EQ(profile->totalGemCount, 10);
    EXPECT_TRUE(log.ContainsPrefix("The rewarded video failed"));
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

TEST_F(GarageAdvertsTest, APlayerWhoCannotPayForFuelAlwaysHasAWayOn) {
    struct Case {
        int fuel, gems;
        int fuelAfter;
    };
    // Without adverts in the game: the stranded player (no run, no refill) gets the tank the
    // video would have given; anyone else is told there is no video.
    const Case cases[] = {{1, 100, 11}, {0, 0, 11}, {1, 101, 1}, {2, 50, 2}, {11, 0, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fuel << " fuel, " << c.gems << " gems");
        engine.reset();
        engine = std::make_unique<Engine>();
        log.Clear();
        StartGarage(false);
        profile->totalFuelCount = c.fuel;
        profile->totalGemCount = c.gems;
        garage->ChangeScreen("fuel");
        garage->Btn_ShowRewardAd("fuel10");
        EXPECT_EQ(profile->totalFuelCount, c.fuelAfter);
        EXPECT_EQ(profile->totalGemCount, c.gems);
    }
    // With adverts, the stranded player watches one.
    engine.reset();
    engine = std::make_unique<Engine>();
    StartGarage();
    WaitForTheVideo();
    profile->totalFuelCount = 1;
    profile->totalGemCount = 100;
    garage->ChangeScreen("fuel");
    garage->Btn_ShowRewardAd("fuel10");
    WatchTheVideo();
    EXPECT_EQ(profile->totalFuelCount, 11);
    garage->ChangeScreen("main");
    garage->Btn_Start();
    EXPECT_EQ(profile->totalFuelCount, 10);
}

}  // namespace
