/*
 * Carries the network's callbacks from its queue to the two auto-load services and drives the
 * clock both depend on. BeginFrame drains the queue and hands each callback to Deliver, which
 * updates the start-up flags or the interruption and then passes format-specific events on.
 * EndFrame and SuspendedFrame both feed real seconds to the network and to the retry timers. Once
 * off_ is set nothing here clears it, so adverts stay off for the life of the service.
 */
#include "platform/ads/AdSdk.h"

#include <cstdlib>
#include <random>

#include "platform/ads/StandInAdNetwork.h"
#include "platform/app/Lifecycle.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"

namespace eng {

namespace {

const char* ProcessEnv(const char* name) { return std::getenv(name); }

// A seeded run mixes the configured seed with a constant, giving a repeatable sequence that does
// not start from the engine's own seed value. Otherwise two random draws fill the high and low
// halves.
std::uint64_t SeedOf(const EngineConfig& c) {
    if (c.seeded) return c.seed ^ 0xad5eed5eedad5eedULL;
    return (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

}  // namespace

const char* AdFormatName(AdFormat f) { return f == AdFormat::Interstitial ? "interstitial" : "rewardedVideo"; }

void AdCallbackQueue::Push(AdCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(callback));
}

// Appends without clearing `out`, so the caller must empty it between calls.
void AdCallbackQueue::TakeAll(std::vector<AdCallback>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (AdCallback& c : pending_) out.push_back(std::move(c));
    pending_.clear();
}

AdSdk::AdSdk(Engine& engine)
    : engine_(engine),
      interstitial_(new InterstitialAutoLoadService(*this)),
      rewarded_(new RewardedAutoLoadService(*this)) {
    // Made first, so it outlives this service and an advert's interruption can be undone.
    engine.Get<Lifecycle>();
    // The network pushes into callbacks_, which is declared before network_ and therefore
    // destroyed after it.
    network_ = engine.host().MakeAdNetwork(callbacks_);
    if (!network_) {
        auto standIn = std::make_unique<StandInAdNetwork>(callbacks_, simulation, SeedOf(engine.config()));
        standIn_ = standIn.get();
        network_ = std::move(standIn);
    }
    delivering_.reserve(32);
}

AdSdk::~AdSdk() {
    // No Closed callback can arrive any more, so an engine suspended by a showing advert would
    // stay so.
    if (interrupting_) engine_.SetSuspended(false);
}

void AdSdk::Seed(std::uint64_t seed) {
    if (standIn_) standIn_->Seed(seed);
}

// Only the first reason is logged; later calls just keep adverts off.
void AdSdk::TurnOff(const std::string& line) {
    off_ = true;
    if (offLogged_) return;
    offLogged_ = true;
    Log::Warning(line);
}

const AdConfig& AdSdk::LoadSettings(EnvLookup env) {
    if (configRead_) return config_;
    // Set before reading, so a faulty configuration is not read again and a later call's `env` is
    // ignored.
    configRead_ = true;
    config_ = ReadAdConfig(engine_.config().dataDir, env ? env : &ProcessEnv, engine_.config().product.envPrefix);
    simulation = config_.simulation;
    if (!config_.ok()) TurnOff(AdsOffMessage(config_));
    return config_;
}

void AdSdk::Init(std::string_view appId, std::string_view appKey) {
    if (off_) return;
    // Both identifiers are checked before reporting, so one line can name two problems.
    AdConfig check;
    check.envPrefix = engine_.config().product.envPrefix;
    if (appId.empty()) check.problems.push_back("appId is missing");
    else if (!AdForms::IsAppId(appId)) check.problems.push_back("appId is malformed");
    if (appKey.empty()) check.problems.push_back("appKey is missing");
    else if (!AdForms::IsAppKey(appKey)) check.problems.push_back("appKey is malformed");
    if (!check.ok()) {
        TurnOff(AdsOffMessage(check));
        return;
    }
    // Covers a second call made while the first start is still unanswered.
    if (starting_ || started_) return;
    starting_ = true;
    network_->Start(std::string(appId), std::string(appKey));
}

const AdOverlay& AdSdk::overlay() const {
    static const AdOverlay kNone;
    const AdOverlay* o = network_->overlay();
    return o ? *o : kNone;
}

bool AdSdk::Close() { return network_->Close(); }

bool AdSdk::ClickAdvert() { return network_->Click(); }

bool AdSdk::Activate(std::string_view label) {
    if (label == AdOverlay::kCloseLabel) return Close();
    if (label == AdOverlay::kClickLabel) return ClickAdvert();
    return false;
}

void AdSdk::QueueShowFailure(AdFormat format, std::string_view placementId, const char* code, const char* message) {
    AdCallback c;
    c.kind = AdCallback::Kind::ShowFailed;
    c.format = format;
    c.placementId = std::string(placementId);
    c.info["network"] = network_->name();
    c.errorCode = code;
    c.errorMessage = message;
    callbacks_.Push(std::move(c));
}

// An interstitial may send Shown and then VideoStarted, both asking for an interruption; the
// second changes nothing, so a single Closed undoes it.
void AdSdk::Interrupt(bool on) {
    if (on == interrupting_) return;
    interrupting_ = on;
    engine_.Get<Lifecycle>().SetInterrupted(on);
    // The controls under the advert cannot be seen or touched: a steering button or brake
    // held as it opened is let go, or it would still be held when the game comes back.
    if (on)
        if (EventSystem* es = engine_.Find<EventSystem>()) es->ReleaseAll();
}

void AdSdk::Deliver(const AdCallback& c) {
    switch (c.kind) {
        case AdCallback::Kind::Started:
            starting_ = false;
            // Set before StartWaiting, because usable() is false until then.
            started_ = true;
            interstitial_->StartWaiting();
            rewarded_->StartWaiting();
            return;
        case AdCallback::Kind::StartFailed:
            starting_ = false;
            TurnOff("Adverts are off: the advertising network did not start (error " + c.errorCode + ")");
            return;
        case AdCallback::Kind::Shown:
        case AdCallback::Kind::VideoStarted:
            // The game stands still behind the advert and its sound holds its place.
            Interrupt(true);
            break;
        case AdCallback::Kind::Closed:
            // Lifted before the service hears of it, so Closed handlers run with the interruption
            // already over.
            Interrupt(false);
            break;
        default:
            break;
    }
    (c.format == AdFormat::Interstitial ? static_cast<AdAutoLoadService&>(*interstitial_)
                                        : static_cast<AdAutoLoadService&>(*rewarded_))
        .Deliver(c);
}

void AdSdk::BeginFrame() {
    // Handlers run after the queue's lock is released; one that pushes a callback would otherwise
    // block on it.
    callbacks_.TakeAll(delivering_);
    // By index: a handler may show an advert, whose callbacks wait for the next frame.
    for (std::size_t i = 0; i < delivering_.size(); ++i) Deliver(delivering_[i]);
    delivering_.clear();
}

void AdSdk::Advance(float realSeconds) {
    network_->Advance(realSeconds);
    interstitial_->AdvanceRetries(realSeconds);
    rewarded_->AdvanceRetries(realSeconds);
}

void AdSdk::EndFrame() { Advance(Time::unscaledDeltaTime); }

// The showing advert is what suspends the engine, so a network that counts through Advance would
// never reach its close without this.
void AdSdk::SuspendedFrame(float realSeconds) { Advance(realSeconds); }

}  // namespace eng
