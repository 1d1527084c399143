// The run's advert requests: interstitials on its "game", "pause" and "double" screens, the
// rewarded video when the armour runs out and from the double-gems button; a run without an
// ads manager (opened on its own) goes on without adverts.
#include <gtest/gtest.h>

#include "ads/AdsManager.h"
#include "platform/ads/AdSdk.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

constexpr const char* kInter = "showInterstitialAutoAd : show";
constexpr const char* kRewarded = "showRewardedAutoAd : show";

class RunAdvertsTest : public testing_support::RunSceneTest {
protected:
    void WithAdsManager() {
        SceneObject* obj = world().CreateObject("AdsManager");
        auto* m = obj->AddComponent<AdsManager>();
        m->interstitialId = "b00000000000f1";
        m->rewardedId = "c00000000000e2";
        Frames(1);  // it starts, and so survives the run scene's load
    }
};

TEST_F(RunAdvertsTest, EachScreenAsksForItsAdvert) {
    WithAdsManager();
    Load(5);
    Start();
    ASSERT_NE(AdsManager::instance, nullptr);
    const int atStart = log.Count(kInter);  // the run opens on its game screen
    EXPECT_EQ(atStart, 1);
    struct Case {
        const char* screen;
        int interstitials;
        int rewarded;
    };
    const Case cases[] = {{"pause", 1, 0}, {"game", 1, 0}, {"double", 1, 0}, {"target", 0, 0}, {"win", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const int inter = log.Count(kInter), rewarded = log.Count(kRewarded);
        gc->ChangeScreens(c.screen);
        EXPECT_EQ(log.Count(kInter) - inter, c.interstitials);
        EXPECT_EQ(log.Count(kRewarded) - rewarded, c.rewarded);
    }
    const int rewarded = log.Count(kRewarded);
    gc->DoubleGems();
    EXPECT_EQ(log.Count(kRewarded), rewarded + 1);
}

TEST_F(RunAdvertsTest, RunningOutOfArmourOpensTheFailScreenThenAsksForTheRewardedVideo) {
    WithAdsManager();
    Load(5);
    Start();
    gc->curruntArmour = gc->armourStrength;  // one hit left
    gc->UpdateHurdleUI(true);
    EXPECT_TRUE(gc->failed_Panel->activeSelf());
    EXPECT_EQ(log.Count(kRewarded), 1);
}

TEST_F(RunAdvertsTest, WithoutAnAdsManagerTheRunGoesOnWithoutAdverts) {
    Load(5);
    Start();
    gc->ChangeScreens("pause");
    gc->ChangeScreens("game");
    gc->DoubleGems();
    EXPECT_EQ(log.Count(kInter), 0);
    EXPECT_EQ(log.Count(kRewarded), 0);
    EXPECT_EQ(Time::timeScale, 1.f);
}

}  // namespace
