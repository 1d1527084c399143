#pragma once
// The advertising SDK as the desktop build has it: a stand-in that imitates the network. It is
// started with the app's identifier and key and offers one interstitial and one rewarded-video
// auto-load service. Each service keeps its placements loaded (a load completes after a delay
// and may fail, and is tried again), answers whether a placement is ready, and shows it as a
// full-screen overlay that plays for a few seconds of real time and then offers its close
// control; it closes by itself after autoCloseSeconds so an unattended run never hangs.
//
// While an advert shows, the game stands still as a phone app does behind one: the engine is
// suspended (no game time, no behaviours; see Engine.h) and sound is paused. Closing resumes
// both, and the service starts loading that placement again.
//
// Events reach the registered handlers synchronously, in the order a real SDK sends them:
//   interstitial: Shown, VideoStarted, ... VideoEnded, ... Closed
//   rewarded:     VideoStarted, ... VideoEnded, RewardEarned, ... Closed
// with Clicked whenever the player taps the advert while it shows.
// A failed load sends LoadFailed; a failed show sends ShowFailed (interstitial) or VideoFailed
// (rewarded) and never suspends anything; a video breaking off sends VideoFailed and offers the
// close control at once.
//
// Adverts are off when the identifiers are missing or malformed: one warning says which
// settings (never their values), nothing ever loads, IsReady answers false and Show does
// nothing. The app key is never logged, stored in an event or shown.
//
// In use:
//   AdSdk& sdk = Engine::Current().Get<AdSdk>();
//   const AdConfig& settings = sdk.LoadSettings();   // the deployment's identifiers
//   sdk.Init(settings.ids.appId, settings.ids.appKey);
//   sdk.interstitial().On(InterstitialAutoLoadService::Event::Loaded, handler);  // ... each event
//   sdk.interstitial().AddPlacements({settings.ids.interstitialId});
//   if (sdk.interstitial().IsReady(id)) sdk.interstitial().Show(id);
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdSettings.h"
#include "platform/core/Engine.h"
#include "platform/json/JsonRecord.h"

namespace eng {

enum class AdFormat { Interstitial, RewardedVideo };
const char* AdFormatName(AdFormat f);  // "interstitial", "rewardedVideo"

// What every event carries.
struct AdEventArgs {
    std::string placementId;
    std::map<std::string, std::string> callbackInfo;  // the network's record of the event
    std::string errorCode;     // failures only
    std::string errorMessage;  // failures only

    std::string CallbackInfoJson() const { return Json::MapToJson(callbackInfo); }
};

class AdAutoLoadService;
using AdEventHandler = std::function<void(AdAutoLoadService& sender, const AdEventArgs& args)>;

// Error codes of the stand-in.
namespace AdErrors {
inline constexpr const char* kNoFill = "204";           // "No advert to show"
inline constexpr const char* kTimeout = "408";          // "The request timed out"
inline constexpr const char* kNotReady = "1002";        // "No advert is ready for this placement"
inline constexpr const char* kBusy = "1003";            // "Another advert is showing"
inline constexpr const char* kShowFailed = "1004";      // "The advert could not be shown"
inline constexpr const char* kPlaybackFailed = "1005";  // "The video stopped playing"
}  // namespace AdErrors

class AdSdk;

// One auto-load service (one advert format).
class AdAutoLoadService {
public:
    enum class LoadState { Loading, Ready, Showing, WaitingToRetry };

    virtual ~AdAutoLoadService() = default;
    AdAutoLoadService(const AdAutoLoadService&) = delete;
    AdAutoLoadService& operator=(const AdAutoLoadService&) = delete;

    AdFormat format() const { return format_; }
    // Placements to keep loaded; each starts loading at once. Ignored while adverts are off or
    // the SDK is not started; a placement already held or not of the placement form is skipped.
    void AddPlacements(const std::vector<std::string>& placementIds);
    bool IsReady(std::string_view placementId) const;
    // Shows the ready advert of the placement (see the header comment for what follows).
    void Show(std::string_view placementId);
    // Handlers registered for an event are called in registration order; a handler id lets a
    // handler be removed again.
    void RemoveHandler(int handlerId);

    int placementCount() const { return static_cast<int>(placements_.size()); }
    // LoadState of a placement; false when it is not held.
    bool State(std::string_view placementId, LoadState& out) const;

protected:
    // Every event of either format; each format offers its own subset.
    enum class Signal { Loaded, LoadFailed, Shown, Clicked, Closed, ShowFailed, VideoStarted, VideoEnded, VideoFailed, RewardEarned };
    static constexpr int kSignals = 10;

    AdAutoLoadService(AdSdk& sdk, AdFormat format) : sdk_(sdk), format_(format) {}
    int Register(Signal s, AdEventHandler handler);

private:
    friend class AdSdk;
    struct Placement {
        std::string id;
        LoadState state = LoadState::Loading;
        float timer = 0.f;
    };
    struct Handler {
        int id;
        AdEventHandler call;
    };

    Placement* Find(std::string_view id);
    const Placement* Find(std::string_view id) const;
    void BeginLoad(Placement& p);
    void Advance(float realSeconds);
    void Fire(Signal s, const AdEventArgs& args);
    void FireFailure(Signal s, std::string_view placementId, const char* code, const char* message);
    AdEventArgs Args(std::string_view placementId) const;
    // Overlay hooks (from AdSdk).
    void OnShown(std::string_view placementId);
    void OnVideoEnded(std::string_view placementId);
    void OnVideoFailed(std::string_view placementId);
    void OnClicked(std::string_view placementId);
    void OnClosed(std::string_view placementId);
    Signal ShowFailureSignal() const {
        return format_ == AdFormat::Interstitial ? Signal::ShowFailed : Signal::VideoFailed;
    }

    AdSdk& sdk_;
    AdFormat format_;
    std::vector<Placement> placements_;
    // Deques: a handler that registers another one must not move the one that is running.
    std::deque<Handler> handlers_[kSignals];
    int nextHandler_ = 1;
};

class InterstitialAutoLoadService final : public AdAutoLoadService {
public:
    enum class Event { Loaded, LoadFailed, Shown, Clicked, Closed, ShowFailed, VideoStarted, VideoEnded, VideoFailed };
    int On(Event e, AdEventHandler handler);

private:
    friend class AdSdk;
    explicit InterstitialAutoLoadService(AdSdk& sdk) : AdAutoLoadService(sdk, AdFormat::Interstitial) {}
};

class RewardedAutoLoadService final : public AdAutoLoadService {
public:
    enum class Event { Loaded, LoadFailed, VideoStarted, VideoEnded, VideoFailed, Clicked, RewardEarned, Closed };
    int On(Event e, AdEventHandler handler);

private:
    friend class AdSdk;
    explicit RewardedAutoLoadService(AdSdk& sdk) : AdAutoLoadService(sdk, AdFormat::RewardedVideo) {}
};

// The full-screen advert as the renderer draws it. While it shows, taps belong to it: the window
// hands a tap on the close control to AdSdk::Close and any other tap to AdSdk::ClickAdvert, and
// none to the game's EventSystem (the game is suspended behind the advert).
struct AdOverlay {
    static constexpr const char* kCloseLabel = "AdSdk.Close";  // the close control
    static constexpr const char* kClickLabel = "AdSdk.Click";  // a tap on the advert itself

    bool showing = false;
    AdFormat kind = AdFormat::Interstitial;
    std::string placementId;
    float secondsShown = 0.f;
    float videoSeconds = 0.f;            // the video's length
    float secondsUntilClose = 0.f;       // before the close control shows; 0 once it does
    bool closeOffered = false;
    float secondsUntilAutoClose = 0.f;
    bool videoFailed = false;
};

class AdSdk : public Service {
public:
    explicit AdSdk(Engine& engine);
    ~AdSdk() override;

    // The deployment settings (ads.json in the data directory, then the environment), read once
    // per engine; the first read that finds a problem turns adverts off and logs the one line.
    // The simulation settings found there replace `simulation`.
    const AdConfig& LoadSettings(EnvLookup env = nullptr);

    // Starts the SDK. Malformed identifiers turn adverts off (one line, the first time). Starting
    // again (a second start-up) keeps everything already loaded.
    void Init(std::string_view appId, std::string_view appKey);
    bool started() const { return started_; }
    bool adsOff() const { return off_; }

    InterstitialAutoLoadService& interstitial() { return *interstitial_; }
    RewardedAutoLoadService& rewarded() { return *rewarded_; }

    const AdOverlay& overlay() const { return overlay_; }
    // The overlay's controls by label (AdOverlay::kCloseLabel, kClickLabel); true when it acted.
    bool Activate(std::string_view label);
    // Closes the advert if its close control shows.
    bool Close();
    // A tap on the advert (sends Clicked).
    bool ClickAdvert();

    // The simulated network; tests set it directly.
    AdSimulation simulation;
    void Seed(std::uint64_t seed) { rng_ = seed; }

    void EndFrame() override;
    void SuspendedFrame(float realSeconds) override;

private:
    friend class AdAutoLoadService;
    void TurnOff(const std::string& line);
    bool usable() const { return started_ && !off_; }
    // A uniform number in [0, 1) from the stand-in's own generator, so adverts never shift the
    // game's random draws.
    float Uniform();
    float Between(float lo, float hi) { return lo + (hi - lo) * Uniform(); }
    bool Chance(float p) { return p > 0.f && Uniform() < p; }
    // Opens the overlay; false when another advert shows.
    bool OpenOverlay(AdAutoLoadService& service, std::string_view placementId);
    void AdvanceOverlay(float realSeconds);
    void FinishOverlay();
    AdAutoLoadService& ServiceOf(AdFormat f);

    Engine& engine_;
    std::unique_ptr<InterstitialAutoLoadService> interstitial_;
    std::unique_ptr<RewardedAutoLoadService> rewarded_;
    AdOverlay overlay_;
    float failAt_ = -1.f;  // seconds into the video where it breaks off; negative: it plays through
    bool videoEnded_ = false;
    bool dispatching_ = false;    // an event of the overlay is being sent
    bool closeRequested_ = false; // closed from inside such an event
    AdConfig config_;
    bool configRead_ = false;
    bool started_ = false;
    bool off_ = false;
    bool offLogged_ = false;
    bool suspendedByUs_ = false;
    std::uint64_t rng_ = 0;
    std::uint64_t impressions_ = 0;
};

}  // namespace eng
