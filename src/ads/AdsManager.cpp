/*
 * Runs the adverts from one scene object: it starts the SDK, hands over an interstitial and a
 * rewarded placement on a timer, shows them on request and logs what they report. Control goes
 * from Start through two delayed calls to LoadInterstitialAd and LoadRewardedAd, which register
 * handlers and then add their placement; later events come back through those handlers. The
 * logging handlers are static, while those that settle a reward reach the manager through the
 * shared self_ cell. A reward request waits in rewardDone_ from showRewardedFor until the first
 * earned, failed or closed event takes it out, or CancelReward drops it.
 */
#include "ads/AdsManager.h"

#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"
#include "platform/core/StaticReset.h"

namespace {
// The pointer is static, so nothing but OnDestroy and this reset clears it.
const eng::StaticReset resetInstance([] { AdsManager::instance = nullptr; });


// The SDK starts with the manager; 5 s later "LoadAds" runs, and 2 s after that the two
// placements are handed over and start loading.
constexpr float kLoadAdsSeconds = 5.f;
constexpr float kAppOpenSeconds = 2.f;
// How long NoAdActive leaves the noAd object showing.
constexpr float kNoAdSeconds = 2.f;

eng::AdSdk& Sdk() { return eng::Engine::Current().Get<eng::AdSdk>(); }

// With head "X :", placement "p1", code "7" and message "none" this gives "X
// :p1--erg.code:7--msg:none".
std::string Failure(const char* head, const eng::AdEventArgs& a) {
    return head + a.placementId + "--erg.code:" + a.errorCode + "--msg:" + a.errorMessage;
}

}  // namespace

void AdsManager::Start() {
    object()->world().DontDestroyOnLoad(object());
    // The first manager to start keeps the slot; a later one finds it taken and leaves it alone.
    if (!instance) instance = this;
    Sdk().Init(adsId, adsKey);
    Invoke("LoadAds", kLoadAdsSeconds, [this] { LoadAds(); });
}

// Clears instance only if it is this manager, so a second one going away does not empty the first
// one's slot. The reward lambdas hold their own shared copies of the self_ cell; once it reads
// null they return instead of calling into a destroyed object.
void AdsManager::OnDestroy() {
    if (instance == this) instance = nullptr;
    *self_ = nullptr;
}

// Loads nothing itself: it is the second leg of the wait, 5 s + 2 s = 7 s after Start.
void AdsManager::LoadAds() { Invoke("AppOpenCaller", kAppOpenSeconds, [this] { AppOpenCaller(); }); }

void AdsManager::AppOpenCaller() {
    LoadInterstitialAd();
    LoadRewardedAd();
}

void AdsManager::LoadInterstitialAd() {
    using E = eng::InterstitialAutoLoadService::Event;
    eng::InterstitialAutoLoadService& s = Sdk().interstitial();
    s.On(E::Loaded, &AdsManager::onAdLoad);
    s.On(E::LoadFailed, &AdsManager::onAdLoadFail);
    s.On(E::Shown, &AdsManager::onShow);
    s.On(E::Clicked, &AdsManager::onAdClick);
    s.On(E::Closed, &AdsManager::onAdClose);
    s.On(E::ShowFailed, &AdsManager::onAdShowFail);
    s.On(E::VideoStarted, &AdsManager::startVideoPlayback);
    s.On(E::VideoEnded, &AdsManager::endVideoPlayback);
    s.On(E::VideoFailed, &AdsManager::failVideoPlayback);
    // Added last, because this starts the loading: the handlers must be in place before the first
    // event.
    s.AddPlacements({interstitialId});
}

void AdsManager::LoadRewardedAd() {
    using E = eng::RewardedAutoLoadService::Event;
    eng::RewardedAutoLoadService& s = Sdk().rewarded();
    s.On(E::Loaded, &AdsManager::onAdLoad);
    s.On(E::LoadFailed, &AdsManager::onAdLoadFail);
    s.On(E::VideoStarted, &AdsManager::onAdVideoStartEvent);
    s.On(E::VideoEnded, &AdsManager::onAdVideoEndEvent);
    s.On(E::VideoFailed, &AdsManager::onAdVideoPlayFail);
    s.On(E::Clicked, &AdsManager::onAdClick);
    s.On(E::RewardEarned, &AdsManager::onReward);
    s.On(E::Closed, &AdsManager::onAdVideoClosedEvent);
    // After the log lines: whoever asked for the video for a reward hears how it ended.
    std::shared_ptr<AdsManager*> self = self_;
    // Captures the cell by value, not this, and checks it at each event, since the manager may be
    // gone by then.
    s.On(E::RewardEarned, [self](eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
        if (*self) (*self)->FinishReward(true, a.CallbackInfoJson());
    });
    s.On(E::VideoFailed, [self](eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
        if (*self) (*self)->FinishReward(false, "The rewarded video failed: " + a.errorMessage);
    });
    // Closed also follows a video that paid out. RewardEarned has then already taken the request
    // with true, so this call finds none waiting and does nothing.
    s.On(E::Closed, [self](eng::AdAutoLoadService&, const eng::AdEventArgs&) {
        if (*self) (*self)->FinishReward(false, "The rewarded video closed before its reward");
    });
    s.AddPlacements({rewardedId});
}

bool AdsManager::showRewardedFor(RewardDone done) {
    eng::Log::Info("showRewardedAutoAd : show");
    // Checked before done is stored, so a false answer leaves a request that is already waiting as
    // it was.
    if (!isRewardedLoaded()) return false;
    // Stored before Show, so an event raised from inside Show already finds its listener.
    rewardDone_ = std::move(done);
    Sdk().rewarded().Show(rewardedId);
    return true;
}

// The first event to arrive settles the request; later ones stop at the empty check. So do the
// events of a video shown by showRewardedAutoAd while no request is waiting.
void AdsManager::FinishReward(bool earned, const std::string& info) {
    if (!rewardDone_) return;
    // Taken out first: the listener may ask for the next video at once.
    RewardDone done = std::move(rewardDone_);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand;
    // otherwise a later Closed could pass the check above.
    rewardDone_ = nullptr;
    done(earned, info);
}

// An advert that is not ready is not queued for later: the request ends with a log line.
void AdsManager::showInterstitialAutoAd() {
    eng::Log::Info("showInterstitialAutoAd : show");
    eng::InterstitialAutoLoadService& s = Sdk().interstitial();
    if (s.IsReady(interstitialId))
        s.Show(interstitialId);
    else
        eng::Log::Info("Developer showAutoAd is null error");
}

// Stores no listener, so the caller learns neither whether a video was shown nor how it ended.
void AdsManager::showRewardedAutoAd() {
    eng::Log::Info("showRewardedAutoAd : show");
    eng::RewardedAutoLoadService& s = Sdk().rewarded();
    if (s.IsReady(rewardedId)) s.Show(rewardedId);
}

// Asks the SDK for nothing; the log line is the whole effect.
void AdsManager::RequestBanner() { eng::Log::Info("Creating banner view"); }

void AdsManager::CreateMediumRectangle() { eng::Log::Info("Creating banner view"); }

void AdsManager::NoAdActive() {
    if (noAd) noAd->SetActive(true);
    Invoke("DisableNoAd", kNoAdSeconds, [this] { DisableNoAd(); });
}

void AdsManager::DisableNoAd() {
    if (noAd) noAd->SetActive(false);
}

// Asks the SDK on each call; the rewardedAdLoaded field plays no part in the answer.
bool AdsManager::isRewardedLoaded() const { return Sdk().rewarded().IsReady(rewardedId); }

bool AdsManager::isInterstitialLoaded() const { return Sdk().interstitial().IsReady(interstitialId); }

bool AdsManager::advertsOff() const { return Sdk().adsOff(); }

void AdsManager::Inspect(eng::Inspector& out) const {
    // The app key is left out on purpose: the dump is written to a file anyone may read.
    out.Field("adsId", adsId);
    out.Field("bannerId", bannerId);
    out.Field("interstitialId", interstitialId);
    out.Field("rewardedId", rewardedId);
    out.Field("rewardedAdLoaded", rewardedAdLoaded);
    out.Field("isInterstitial", isInterstitial);
    // Tells the manager holding the static slot from any other in the dump.
    out.Field("live", instance == this);
}

// Registered with both services, so a rewarded video's load is logged under the interstitial
// wording too; the placement id tells them apart.
void AdsManager::onAdLoad(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdLoad :" + a.placementId);
}

void AdsManager::onAdLoadFail(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info(Failure("Developer callback onInterstitialAdLoadFail :", a));
}

void AdsManager::onShow(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdShow :" + a.placementId);
}

void AdsManager::onAdClick(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdClick :" + a.placementId);
}

void AdsManager::onAdClose(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdClose :" + a.placementId);
}

void AdsManager::onAdShowFail(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info(Failure("Developer callback onAdShowFail :", a));
}

void AdsManager::startVideoPlayback(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdStartPlayingVideo :" + a.placementId);
}

void AdsManager::endVideoPlayback(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdEndPlayingVideo :" + a.placementId);
}

void AdsManager::failVideoPlayback(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer callback onInterstitialAdFailedToPlayVideo :" + a.placementId);
}

void AdsManager::onAdVideoStartEvent(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer onAdVideoStartEvent------->" + a.CallbackInfoJson());
}

void AdsManager::onAdVideoEndEvent(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer onAdVideoEndEvent------->" + a.CallbackInfoJson());
}

void AdsManager::onAdVideoPlayFail(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer onAdVideoPlayFailEvent------->" + eng::Json::StringToJson(a.errorMessage));
}

// Only logs. The caller waiting for the reward is told by the separate RewardEarned lambda
// registered after this handler.
void AdsManager::onReward(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer onReward------->" + a.CallbackInfoJson());
}

void AdsManager::onAdVideoClosedEvent(eng::AdAutoLoadService&, const eng::AdEventArgs& a) {
    eng::Log::Info("Developer onAdVideoClosedEvent------->" + a.CallbackInfoJson());
}
