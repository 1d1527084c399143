// The boot flow end to end on the real scene list: the boot scene, the splash forwarder and the
// privacy gate into the garage, the objects that live for the whole app, and a run's way back to
// the garage and on to the next run through the loading scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "ads/AdsManager.h"
#include "boot/InternetChecker.h"
#include "boot/LoadingScreenManager.h"
#include "boot/PrivacyPolicy.h"
#include "platform/ads/AdSdk.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/tools/SceneDump.h"
#include "platform/ui/UI.h"
#include "profile/comunication.h"
#include "run/GameController.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

constexpr const char* kAppId = "a0123456789abc";
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0";
constexpr const char* kInterstitial = "b00000000000f1";
constexpr const char* kRewarded = "c00000000000e2";

const char* const kAdVariables[] = {"OVERTAKE_ADS_APP_ID", "OVERTAKE_ADS_APP_KEY", "OVERTAKE_ADS_BANNER_ID",
                                    "OVERTAKE_ADS_INTERSTITIAL_ID", "OVERTAKE_ADS_REWARDED_ID"};

class BootFlowTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // The deployment's identifiers come from ads.json only here, whatever the machine has set.
        for (const char* v : kAdVariables) unsetenv(v);
        LoadingScreenManager::sceneToLoad = -1;
        Application::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    void TearDown() override {
        LoadingScreenManager::sceneToLoad = -1;
        Application::SetReachabilityOverride(std::nullopt);
    }
    // A fresh engine whose data directory holds ads.json with the test identifiers.
    void WithAdSettings() {
        std::ofstream(dir / "ads.json") << "{\"appId\": \"" << kAppId << "\", \"appKey\": \"" << kAppKey
                                        << "\", \"interstitialId\": \"" << kInterstitial << "\", \"rewardedId\": \""
                                        << kRewarded
                                        << "\", \"simulation\": {\"loadDelayMin\": 0.5, \"loadDelayMax\": 0.5, "
                                           "\"loadFailureChance\": 0, \"showFailureChance\": 0, "
                                           "\"playbackFailureChance\": 0}}";
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine.reset();
        engine = std::make_unique<Engine>(cfg);
    }
    void Boot() {
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(0);
    }
    int active() { return engine->scenes().activeSceneIndex(); }
    // One frame; an advert that shows is closed as soon as it offers its close control.
    void Step() {
        Frames(1);
        engine->Get<AdSdk>().Close();
    }
    int FinishLoading() {
        for (int i = 0; i < 600 && active() == 2; ++i) Step();
        return active();
    }
    // Frames until an advert that covers the game has been closed again.
    void CloseAdvert() {
        for (int i = 0; i < 1200 && engine->Get<AdSdk>().overlay().showing; ++i) Step();
    }
    int AdvertsOffLines() {
        int n = 0;
        for (const LogEntry& e : log.entries())
            if (e.level == LogLevel::Warning && e.text.starts_with("Adverts are off")) ++n;
        return n;
    }
    testing_support::TempDir dir;
};

TEST_F(BootFlowTest, TheBootSceneForwardsToTheGarageAfterTenSecondsKeepingThePersistentObjects) {
    WithAdSettings();
    Boot();
    Seconds(9.9);
    EXPECT_EQ(active(), 0);
    EXPECT_TRUE(log.Contains("AgeValueCheck  : 13"));
    Seconds(0.2);
    ASSERT_EQ(active(), 1);
    ASSERT_NE(comunication::InfoControl, nullptr);
    ASSERT_NE(AdsManager::instance, nullptr);
    ASSERT_NE(InternetChecker::instance, nullptr);
    EXPECT_EQ(AdsManager::instance->interstitialId, kInterstitial);
    EXPECT_EQ(AdsManager::instance->rewardedId, kRewarded);
    // The forwarder opened the garage without the privacy gate: none of its keys is written.
    EXPECT_FALSE(Prefs::HasKey("privacyAccepted"));
    EXPECT_FALSE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(engine->Get<AdSdk>().interstitial().placementCount(), 1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(BootFlowTest, AcceptingThePrivacyGateOpensTheGarageAtOnce) {
    Boot();
    Frames(1);
    auto* gate = world().FindObjectOfType<PrivacyPolicy>();
    ASSERT_NE(gate, nullptr);
    auto* accept = world().Find("AcceptButton")->GetComponent<Button>();
    ASSERT_TRUE(accept->HasBinding("PrivacyPolicy.PrivacyAccepted"));
    world().Find("AgeSlider")->GetComponent<Slider>()->SetValue(25.f);
    EXPECT_EQ(world().Find("AgeText")->GetComponent<Text>()->text(), "25");
    accept->Click();
    Frames(1);
    EXPECT_EQ(active(), 1);
    EXPECT_EQ(Prefs::GetInt("GDPR", -1), 1);
    EXPECT_EQ(Prefs::GetInt("privacyAccepted", -1), 1);
    Seconds(11.0);
    EXPECT_EQ(active(), 1);  // the forwarder went with the boot scene
}

TEST_F(BootFlowTest, TheNoConnectionPanelShowsOverEveryScene) {
    Boot();
    Frames(1);
    SceneObject* panel = InternetChecker::instance->internetPanel;
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    Application::SetReachabilityOverride(NetworkReachability::NotReachable);
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(panel->child(0)->GetComponent<Text>()->text(), "No internet connection");
    LoadingScreenManager::LoadScene(2);
    Frames(1);
    EXPECT_TRUE(panel->activeInHierarchy());
    Application::SetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    Frames(1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(BootFlowTest, ARunGoesBackToTheGarageAndOnToTheNextRunThroughTheLoadingScene) {
    WithAdSettings();
    Boot();
    Seconds(10.2);
    ASSERT_EQ(active(), 1);

    LoadingScreenManager::LoadScene(2);  // as the garage's start button does
    Frames(1);
    ASSERT_EQ(active(), 2);
    ASSERT_EQ(FinishLoading(), 3);
    // The frame that built the run drew it before any Start: the fader already covered the road
    // with the loading screen's picture.
    const GameController* built = world().FindObjectOfType<GameController>();
    ASSERT_NE(built, nullptr);
    ASSERT_NE(comunication::InfoControl, nullptr);
    EXPECT_TRUE(built->fader->object()->activeInHierarchy());
    EXPECT_EQ(built->fader->sprite, built->lbgs[static_cast<std::size_t>(comunication::InfoControl->loadingID)]);
    Frames(1);
    // The run's game screen asked for an interstitial; it covers the game until it is closed.
    EXPECT_TRUE(engine->Get<AdSdk>().overlay().showing);
    CloseAdvert();
    ASSERT_NE(GameController::ins, nullptr);
    comunication* profile = comunication::InfoControl;
    ASSERT_NE(profile, nullptr);
    // The run fades in from the picture the loading screen showed.
    EXPECT_EQ(GameController::ins->fader->sprite, GameController::ins->lbgs[static_cast<std::size_t>(profile->loadingID)]);

    GameController::ins->ChangeScreens("garage");
    EXPECT_TRUE(log.Contains("Load Level0"));
    Frames(1);
    EXPECT_EQ(active(), 2);
    EXPECT_EQ(FinishLoading(), 1);

    LoadingScreenManager::LoadScene(3);
    Frames(1);
    ASSERT_EQ(FinishLoading(), 4);
    Frames(1);
    CloseAdvert();
    profile->playerLevel = 2;
    GameController::ins->ChangeScreens("replay");
    EXPECT_TRUE(log.Contains("Load Level4"));
    Frames(1);
    EXPECT_EQ(FinishLoading(), 5);
    EXPECT_EQ(profile->playerLevel, 3);

    // Through all of it one ads manager and one checker, and the key nowhere.
    int managers = 0, checkers = 0;
    for (const auto& o : world().objects()) {
        if (o->GetComponent<AdsManager>()) ++managers;
        if (o->GetComponent<InternetChecker>()) ++checkers;
    }
    EXPECT_EQ(managers, 1);
    EXPECT_EQ(checkers, 1);
    for (const LogEntry& e : log.entries()) EXPECT_EQ(e.text.find(kAppKey), std::string::npos) << e.text;
    EXPECT_EQ(tools::SceneDumpJson(*engine).find(kAppKey), std::string::npos);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

TEST_F(BootFlowTest, ABootSceneOpenedAgainPlacesNoSecondAdsManagerOrChecker) {
    WithAdSettings();
    Boot();
    Frames(1);
    AdsManager* ads = AdsManager::instance;
    InternetChecker* checker = InternetChecker::instance;
    engine->scenes().LoadScene(0);
    Frames(2);
    EXPECT_EQ(AdsManager::instance, ads);
    EXPECT_EQ(InternetChecker::instance, checker);
    int managers = 0;
    for (const auto& o : world().objects())
        if (o->GetComponent<AdsManager>()) ++managers;
    EXPECT_EQ(managers, 1);
}

TEST_F(BootFlowTest, WithoutAdvertSettingsTheGameRunsWithAdvertsOff) {
    Boot();
    Seconds(10.2);
    ASSERT_EQ(active(), 1);
    EXPECT_EQ(AdvertsOffLines(), 1);
    EXPECT_TRUE(engine->Get<AdSdk>().adsOff());
    LoadingScreenManager::LoadScene(2);
    Frames(1);
    ASSERT_EQ(FinishLoading(), 3);
    Frames(1);
    GameController::ins->ChangeScreens("pause");
    GameController::ins->ChangeScreens("game");
    // The run's start, its pause and its return to the game each asked for an interstitial.
    EXPECT_EQ(log.Count("showInterstitialAutoAd : show"), 3);
    EXPECT_EQ(log.Count("Developer showAutoAd is null error"), 3);
    EXPECT_EQ(AdvertsOffLines(), 1);
}

}  // namespace
