#pragma once
// The game's one contact with the advertising SDK: starts it, hands it one interstitial and one
// rewarded-video placement to keep loaded (7 s after its scene starts), shows a ready advert on
// request, and writes every advert event to the log. It grants nothing.
//
// The identifiers are deployment settings that the scene fills in from the SDK's settings. The
// app key is a secret: it goes to the SDK and nowhere else (no log line, no scene dump).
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

    // Kept for controls bound in the scene; they do nothing.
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
