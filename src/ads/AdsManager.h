#pragma once
// The game's one contact with the advertising SDK: starts it, hands it one interstitial and one
// rewarded-video placement to keep loaded (7 s after its scene starts), shows a ready advert on
// request, and writes every advert event to the log. It grants nothing itself: a caller that
// shows the rewarded video for a reward (showRewardedFor) hears whether the player earned it.
//
// The identifiers are deployment settings that the scene fills in from the SDK's settings. The
// app key is a secret: it goes to the SDK and nowhere else (no log line, no scene dump).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Wiring.h"

namespace eng {
class SceneObject;
class AdAutoLoadService;
struct AdEventArgs;
}  // namespace eng

class AdsManager : public eng::Behaviour {
public:
    static inline AdsManager* instance = nullptr;
    std::string adsId;
    std::string adsKey;
    std::string bannerId;  // held; no banner is shown
    std::string interstitialId;
    std::string rewardedId;
    bool rewardedAdLoaded = false;  // held; nothing reads or writes it
    eng::SceneObject* noAd = nullptr;

private:
    bool isInterstitial = true;

public:
    void Start() override;
    void OnDestroy() override;
    void Inspect(eng::Inspector& out) const override;
    void CheckWiring(eng::Wiring& w) const override { w.Need(noAd, "noAd"); }

    void showInterstitialAutoAd();
    void showRewardedAutoAd();
    void ShowInterstitialAd() { showInterstitialAutoAd(); }
    void ShowRewardedAd() { showRewardedAutoAd(); }
    void RequestBanner();
    void CreateMediumRectangle();
    void NoAdActive();
    void LoadInterstitialAd();
    void LoadRewardedAd();
    // Whether the rewarded video is ready to show.
    bool isRewardedLoaded() const;
    bool isInterstitialLoaded() const;
    // No advert can show in this session: the deployment has no valid identifiers.
    bool advertsOff() const;

    // Shows the rewarded video for a reward. `done` hears exactly once: true with the SDK's
    // record of the reward when it reports one, false with the reason when the video fails or
    // closes without one. Answers false (and `done` is never called) when no rewarded video is
    // ready. CancelReward forgets a waiting `done` whose owner is going away.
    using RewardDone = std::function<void(bool earned, const std::string& info)>;
    bool showRewardedFor(RewardDone done);
    void CancelReward() { rewardDone_ = nullptr; }

    // The facade's other placements, which this game never shows: part of its surface, empty,
    // and bound to no control.
    void LoadAd() {}
    void LoadAppOpenAd() {}
    void ShowBanner() {}
    void ListenToAdEvents() {}
    void DestroyAd() {}
    void LoadMediumRectangle() {}
    void ShowNative() {}
    void ListenAdEvents() {}
    void DestroyNative() {}
    void ShowAppOpenAd() {}

private:
    void LoadAds();
    void AppOpenCaller();
    void DisableNoAd();
    void FinishReward(bool earned, const std::string& info);

    RewardDone rewardDone_;
    // What the reward handlers reach the manager through; emptied when it goes, so an event
    // after that finds no one.
    std::shared_ptr<AdsManager*> self_ = std::make_shared<AdsManager*>(this);

    // Event handlers: each writes one log line and touches nothing else, so they hold no
    // reference to the manager.
    static void onAdLoad(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdLoadFail(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onShow(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdClick(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdClose(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdShowFail(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void startVideoPlayback(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void endVideoPlayback(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void failVideoPlayback(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdVideoStartEvent(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdVideoEndEvent(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdVideoPlayFail(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onReward(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
    static void onAdVideoClosedEvent(eng::AdAutoLoadService& sender, const eng::AdEventArgs& args);
};
