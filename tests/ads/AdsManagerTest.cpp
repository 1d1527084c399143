// The ads manager over the SDK stand-in: start-up and the 7 s hand-over, the show requests and
// their log lines, the event lines, the no-advert notice, and a second manager.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsManager.h"
#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/tools/SceneDump.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// None of these strings is contained in another, so a match in a log line or in the scene dump
// points to exactly one of them.
constexpr const char* kAppId = "a0123456789abc";
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0";
constexpr const char* kBanner = "d00000000000a3";
constexpr const char* kInterstitial = "b00000000000f1";
constexpr const char* kRewarded = "c00000000000e2";

class AdsManagerTest : public testing_support::EngineTest {
protected:
    AdsManagerTest() {
        AdSimulation& sim = sdk().simulation;
        // Equal bounds fix the load time at 1 s, and zero chances rule out random failures, so the
        // tests can count on exact times. A test that wants failures raises a chance before it
        // lets time run.
        sim.loadDelayMin = sim.loadDelayMax = 1.f;
        sim.loadFailureChance = sim.showFailureChance = sim.playbackFailureChance = 0.f;
        sim.interstitialSeconds = 2.f;
        sim.rewardedSeconds = 3.f;
    }
    AdSdk& sdk() { return engine->Get<AdSdk>(); }
    // Sets the identifiers before any frame runs, so that they are in place when the SDK is
    // started. The notice starts hidden, as a child of the manager's object.
    AdsManager* MakeManager(const char* name = "AdsManager") {
        SceneObject* obj = world().CreateObject(name);
        auto* m = obj->AddComponent<AdsManager>();
        m->adsId = kAppId;
        m->adsKey = kAppKey;
        m->bannerId = kBanner;
        m->interstitialId = kInterstitial;
        m->rewardedId = kRewarded;
        m->noAd = world().CreateObject("NoAd", obj->transform());
        m->noAd->SetActive(false);
        return m;
    }
    // Frames while an advert shows run no game time: close it and let the game go on. The
    // close reaches the game at the start of the next frame.
    void CloseAdvert() {
        // Asks again after each frame until the overlay is gone; the rewarded test relies on the
        // video having ended and paid its reward by then. The cap of 600 turns a stuck advert into
        // a failed check instead of a hang. With no advert showing, just the one frame below runs.
        for (int i = 0; i < 600 && sdk().overlay().showing; ++i) {
            Frames(1);
            sdk().Close();
        }
        Frames(1);
    }
};

TEST_F(AdsManagerTest, StartsTheSdkAndHandsThePlacementsOverSevenSecondsLater) {
    AdsManager* m = MakeManager();
    Frames(1);
    EXPECT_EQ(AdsManager::instance, m);
    Frames(1);  // the network answers that it started in the next frame
    EXPECT_TRUE(sdk().started());
    EXPECT_TRUE(m->object()->survivesSceneChange());
    // Pending calls are looked up by name, so this text must match the one the manager schedules
    // under.
    EXPECT_TRUE(m->IsInvoking("LoadAds"));
    // 6.9 s and then 0.2 s more straddle the hand-over: no placement is known before it, and one
    // in each service after it.
    Seconds(6.9);
    EXPECT_EQ(sdk().interstitial().placementCount(), 0);
    EXPECT_EQ(sdk().rewarded().placementCount(), 0);
    EXPECT_TRUE(m->IsInvoking("AppOpenCaller"));
    Seconds(0.2);
    EXPECT_EQ(sdk().interstitial().placementCount(), 1);
    EXPECT_EQ(sdk().rewarded().placementCount(), 1);
    AdAutoLoadService::LoadState state;
    // The counts alone would not notice swapped identifiers; asking each service for its own
    // placement does.
    EXPECT_TRUE(sdk().interstitial().State(kInterstitial, state));
    EXPECT_TRUE(sdk().rewarded().State(kRewarded, state));
}

TEST_F(AdsManagerTest, ShowRequestsWithNothingReadyOnlyLog) {
    AdsManager* m = MakeManager();
    Frames(1);
    // One frame in, the placements have not been handed over, so nothing can be ready. The
    // interstitial request then writes two lines, the request and the error.
    m->showInterstitialAutoAd();
    ASSERT_GE(log.entries().size(), 2u);
    const auto& e = log.entries();
    EXPECT_EQ(e[e.size() - 2].text, "showInterstitialAutoAd : show");
    EXPECT_EQ(e.back().text, "Developer showAutoAd is null error");
    // The size is copied before the second request, so the check below proves that the rewarded
    // request adds one line and no error line.
    const std::size_t before = e.size();
    m->showRewardedAutoAd();
    ASSERT_EQ(log.entries().size(), before + 1);
    EXPECT_EQ(log.entries().back().text, "showRewardedAutoAd : show");
    EXPECT_FALSE(sdk().overlay().showing);
    EXPECT_FALSE(m->isRewardedLoaded());
}

TEST_F(AdsManagerTest, LoadedAdvertsAreLoggedAndShownOnRequest) {
    AdsManager* m = MakeManager();
    // 7 s to the hand-over, 1 s to load and half a second to spare.
    Seconds(8.5);
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdLoad :") + kInterstitial));
    // The manager logs rewarded loads with the interstitial wording too; the placement at the end
    // of the line tells them apart.
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdLoad :") + kRewarded));
    EXPECT_TRUE(m->isRewardedLoaded());

    m->showInterstitialAutoAd();
    // The overlay is up as soon as the request returns, but the events reach the log in the next
    // frame, hence the Frames(1) before the log is read.
    EXPECT_TRUE(sdk().overlay().showing);
    Frames(1);
    EXPECT_EQ(log.Count("Developer showAutoAd is null error"), 0);
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdShow :") + kInterstitial));
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdStartPlayingVideo :") + kInterstitial));
    sdk().ClickAdvert();
    Frames(1);
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdClick :") + kInterstitial));
    CloseAdvert();
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdEndPlayingVideo :") + kInterstitial));
    EXPECT_TRUE(log.Contains(std::string("Developer callback onInterstitialAdClose :") + kInterstitial));

    m->showRewardedAutoAd();
    EXPECT_TRUE(sdk().overlay().showing);
    Frames(1);
    EXPECT_TRUE(log.ContainsPrefix("Developer onAdVideoStartEvent------->{"));
    CloseAdvert();
    EXPECT_TRUE(log.ContainsPrefix("Developer onAdVideoEndEvent------->{"));
    EXPECT_TRUE(log.ContainsPrefix("Developer onReward------->{"));
    EXPECT_TRUE(log.ContainsPrefix("Developer onAdVideoClosedEvent------->{"));
    // The rewarded video loads again after it was shown, while the interstitial is ready: the
    // readiness property answers for the rewarded video, as its name says.
    ASSERT_TRUE(sdk().interstitial().IsReady(kInterstitial));
    // Loading again takes the simulated 1 s, and hardly any game time has passed since the advert
    // closed.
    EXPECT_FALSE(m->isRewardedLoaded());
    // The callback record is the SDK's, written as one JSON object.
    for (const LogEntry& e : log.entries())
        if (e.text.starts_with("Developer onReward------->")) {
            EXPECT_NE(e.text.find(std::string("\"placementId\":\"") + kRewarded + "\""), std::string::npos) << e.text;
        }
}

TEST_F(AdsManagerTest, FailuresAreLoggedWithTheirCodeAndMessage) {
    // Set before time runs, so that the first load of both placements already fails.
    sdk().simulation.loadFailureChance = 1.f;
    MakeManager();
    Seconds(8.5);
    EXPECT_TRUE(log.ContainsPrefix(std::string("Developer callback onInterstitialAdLoadFail :") + kInterstitial +
                                   "--erg.code:"));
    EXPECT_TRUE(log.ContainsPrefix(std::string("Developer callback onInterstitialAdLoadFail :") + kRewarded +
                                   "--erg.code:"));
    for (const LogEntry& e : log.entries())
        if (e.text.starts_with("Developer callback onInterstitialAdLoadFail :")) {
            // Checks that the message part is there, not what it says.
            EXPECT_NE(e.text.find("--msg:"), std::string::npos);
        }
}

TEST_F(AdsManagerTest, NoAdActiveHidesTheNoticeTwoSecondsAfterEachCall) {
    AdsManager* m = MakeManager();
    Frames(1);
    m->NoAdActive();
    EXPECT_TRUE(m->noAd->activeSelf());
    Seconds(1.0);
    // The second call comes 1 s after the first and does not put off the first one's hiding.
    // Counted from the first call, the notice is still up at 1.9 s and gone at 2.1 s. Shown again
    // by hand at 2.1 s, it is still up at 2.9 s and gone at 3.1 s, hidden by the second call.
    m->NoAdActive();
    Seconds(0.9);
    EXPECT_TRUE(m->noAd->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(m->noAd->activeSelf());  // 2 s after the first call
    m->noAd->SetActive(true);
    Seconds(0.8);
    EXPECT_TRUE(m->noAd->activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(m->noAd->activeSelf());  // and 2 s after the second
}

TEST_F(AdsManagerTest, BannerRequestsOnlyLog) {
    AdsManager* m = MakeManager();
    // No frame has run yet, so these lines do not depend on the SDK having started. Both calls
    // write the same text, which makes the count 2.
    m->RequestBanner();
    m->CreateMediumRectangle();
    EXPECT_EQ(log.Count("Creating banner view"), 2);
}

TEST_F(AdsManagerTest, ASecondManagerKeepsTheFirstAsInstanceAndLogsEachEventAgain) {
    AdsManager* first = MakeManager("First");
    AdsManager* second = MakeManager("Second");
    Seconds(8.5);
    EXPECT_EQ(AdsManager::instance, first);
    EXPECT_TRUE(second->object()->survivesSceneChange());
    // One line from each manager: the second one is not removed and listens to the SDK as well.
    EXPECT_EQ(log.Count(std::string("Developer callback onInterstitialAdLoad :") + kInterstitial), 2);
}

TEST_F(AdsManagerTest, TheKeyIsNeverLoggedNorDumped) {
    AdSdk& s = sdk();
    // Chances between 0 and 1 let loads and shows either succeed or fail. The checks hold for any
    // outcome, and CloseAdvert copes with a show that failed.
    s.simulation.loadFailureChance = 0.5f;
    s.simulation.showFailureChance = 0.3f;
    AdsManager* m = MakeManager();
    Seconds(8.5);
    m->showInterstitialAutoAd();
    CloseAdvert();
    m->showRewardedAutoAd();
    CloseAdvert();
    // Leaves time for further loads, whose log lines are searched too.
    Seconds(15.0);
    for (const LogEntry& e : log.entries()) EXPECT_EQ(e.text.find(kAppKey), std::string::npos) << e.text;
    const std::string dump = tools::SceneDumpJson(*engine);
    EXPECT_NE(dump.find(kAppId), std::string::npos);  // the dump does show the manager
    EXPECT_EQ(dump.find(kAppKey), std::string::npos);
}

TEST_F(AdsManagerTest, WithoutIdentifiersAdvertsAreOffWithOneWarning) {
    SceneObject* obj = world().CreateObject("AdsManager");
    auto* m = obj->AddComponent<AdsManager>();
    Seconds(8.0);
    m->showInterstitialAutoAd();
    m->showRewardedAutoAd();
    m->NoAdActive();  // no notice set: nothing to show
    // Longer than the 2 s delay of NoAdActive, so the hiding step also has to cope with the unset
    // notice.
    Seconds(3.0);
    EXPECT_TRUE(sdk().adsOff());
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1);
    // Two requests but one error line, since only the interstitial request writes it.
    EXPECT_EQ(log.Count("Developer showAutoAd is null error"), 1);
    EXPECT_FALSE(sdk().overlay().showing);
}

}  // namespace
