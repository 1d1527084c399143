#pragma once
// The advertising SDK as the game sees it: started with the app's identifier and key, it offers
// one interstitial and one rewarded-video auto-load service. Each service keeps its placements
// loaded (a failed load is tried again after retryDelay), answers whether a placement is ready,
// and shows it full-screen. Behind it is an AdNetwork (AdNetwork.h): the one the host makes
// (Host::MakeAdNetwork), or the engine's stand-in (StandInAdNetwork.h) where it makes none.
//
// Every event the network sends is queued and delivered on the game thread at the start of a
// frame (the input phase), in the order it was sent; so are the failures the services report
// themselves (a placement not ready). Nothing is called back from inside Init, AddPlacements,
// Show or Close. Placements handed over before the network has finished starting are kept and
// start loading once it has.
//
// While an advert shows, the game stands still as a phone app does behind one: AdSdk
// interrupts the application through Lifecycle (Lifecycle.h), which suspends the engine (no
// game time, no behaviours; see Engine.h) and pauses sound. The advert's close resumes both,
// and the service starts loading that placement again.
//
// Events, in the order a network sends them:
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

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"
#include "platform/core/Engine.h"
#include "platform/json/JsonRecord.h"

namespace eng {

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

// Error codes of the stand-in and of the services.
namespace AdErrors {
inline constexpr const char* kNoFill = "204";           // "No advert to show"
inline constexpr const char* kTimeout = "408";          // "The request timed out"
inline constexpr const char* kNotReady = "1002";        // "No advert is ready for this placement"
inline constexpr const char* kBusy = "1003";            // "Another advert is showing"
inline constexpr const char* kShowFailed = "1004";      // "The advert could not be shown"
inline constexpr const char* kPlaybackFailed = "1005";  // "The video stopped playing"
}  // namespace AdErrors

class AdSdk;
class StandInAdNetwork;

// One auto-load service (one advert format).
class AdAutoLoadService {
public:
    // WaitingForStart: handed over before the network finished starting.
    enum class LoadState { WaitingForStart, Loading, Ready, Showing, WaitingToRetry };

    virtual ~AdAutoLoadService() = default;
    AdAutoLoadService(const AdAutoLoadService&) = delete;
    AdAutoLoadService& operator=(const AdAutoLoadService&) = delete;

    AdFormat format() const { return format_; }
    // Placements to keep loaded; each starts loading once the network has started (at once when
    // it has). Ignored while adverts are off; a placement already held or not of the placement
    // form is skipped.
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
        LoadState state = LoadState::WaitingForStart;
        float timer = 0.f;
    };
    struct Handler {
        int id;
        AdEventHandler call;
    };

    Placement* Find(std::string_view id);
    const Placement* Find(std::string_view id) const;
    void BeginLoad(Placement& p);
    void StartWaiting();
    void AdvanceRetries(float realSeconds);
    // A callback of the network for this format, on the game thread.
    void Deliver(const AdCallback& c);
    void Fire(Signal s, const AdEventArgs& args);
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
    // The network has answered that it started.
    bool started() const { return started_; }
    bool adsOff() const { return off_; }

    InterstitialAutoLoadService& interstitial() { return *interstitial_; }
    RewardedAutoLoadService& rewarded() { return *rewarded_; }

    // The advert on screen as the engine draws it (nothing shows for a network that draws its own).
    const AdOverlay& overlay() const;
    // The overlay's controls by label (AdOverlay::kCloseLabel, kClickLabel); true when it acted.
    bool Activate(std::string_view label);
    // Closes the advert if its close control shows.
    bool Close();
    // A tap on the advert (sends Clicked).
    bool ClickAdvert();

    // The stand-in's imitation of a network; tests set it directly.
    AdSimulation simulation;
    // Seeds the stand-in's own generator.
    void Seed(std::uint64_t seed);

    void BeginFrame() override;
    void EndFrame() override;
    void SuspendedFrame(float realSeconds) override;

private:
    friend class AdAutoLoadService;
    void TurnOff(const std::string& line);
    bool usable() const { return started_ && !off_; }
    void Advance(float realSeconds);
    void Deliver(const AdCallback& c);
    void Interrupt(bool on);
    // A failure the services find themselves, sent as the network's are.
    void QueueShowFailure(AdFormat format, std::string_view placementId, const char* code, const char* message);

    Engine& engine_;
    AdCallbackQueue callbacks_;
    std::vector<AdCallback> delivering_;
    std::unique_ptr<AdNetwork> network_;
    StandInAdNetwork* standIn_ = nullptr;  // while the network is the stand-in
    std::unique_ptr<InterstitialAutoLoadService> interstitial_;
    std::unique_ptr<RewardedAutoLoadService> rewarded_;
    AdConfig config_;
    bool configRead_ = false;
    bool starting_ = false;
    bool started_ = false;
    bool off_ = false;
    bool offLogged_ = false;
    bool interrupting_ = false;
};

}  // namespace eng
