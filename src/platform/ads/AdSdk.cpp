#include "platform/ads/AdSdk.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/ui/EventSystem.h"

namespace eng {

namespace {

const char* ProcessEnv(const char* name) { return std::getenv(name); }

}  // namespace

AdSdk::AdSdk(Engine& engine)
    : engine_(engine),
      interstitial_(new InterstitialAutoLoadService(*this)),
      rewarded_(new RewardedAutoLoadService(*this)) {
    const EngineConfig& c = engine.config();
    rng_ = c.seeded ? c.seed ^ 0xad5eed5eedad5eedULL : (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}();
}

AdSdk::~AdSdk() {
    if (suspendedByUs_) engine_.SetSuspended(false);
}

float AdSdk::Uniform() {
    // splitmix64: small, fast and the same on every standard library.
    std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) * (1.f / 16777216.f);
}

void AdSdk::TurnOff(const std::string& line) {
    off_ = true;
    if (offLogged_) return;
    offLogged_ = true;
    Log::Warning(line);
}

const AdConfig& AdSdk::LoadSettings(EnvLookup env) {
    if (configRead_) return config_;
    configRead_ = true;
    config_ = ReadAdConfig(engine_.config().dataDir, env ? env : &ProcessEnv, engine_.config().product.envPrefix);
    simulation = config_.simulation;
    if (!config_.ok()) TurnOff(AdsOffMessage(config_));
    return config_;
}

void AdSdk::Init(std::string_view appId, std::string_view appKey) {
    if (off_) return;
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
    started_ = true;
}

AdAutoLoadService& AdSdk::ServiceOf(AdFormat f) {
    if (f == AdFormat::Interstitial) return *interstitial_;
    return *rewarded_;
}

bool AdSdk::OpenOverlay(AdAutoLoadService& service, std::string_view placementId) {
    if (overlay_.showing) return false;
    ++impressions_;
    overlay_ = AdOverlay{};
    overlay_.showing = true;
    overlay_.kind = service.format();
    overlay_.placementId = std::string(placementId);
    overlay_.videoSeconds = std::max(0.f, service.format() == AdFormat::Interstitial ? simulation.interstitialSeconds
                                                                                      : simulation.rewardedSeconds);
    overlay_.secondsUntilClose = overlay_.videoSeconds;
    overlay_.secondsUntilAutoClose = simulation.autoCloseSeconds;
    videoEnded_ = false;
    closeRequested_ = false;
    failAt_ = Chance(simulation.playbackFailureChance) ? overlay_.videoSeconds * Between(0.2f, 0.8f) : -1.f;

    // The game stands still behind the advert and its sound holds its place.
    suspendedByUs_ = !engine_.suspended();
    engine_.SetSuspended(true);
    engine_.Get<AudioSystem>().PauseAll(true);
    // The controls under the advert cannot be seen or touched: a steering button or brake
    // held as it opened is let go, or it would still be held when the game comes back.
    if (EventSystem* es = engine_.Find<EventSystem>()) es->ReleaseAll();

    dispatching_ = true;
    service.OnShown(overlay_.placementId);
    dispatching_ = false;
    if (closeRequested_ && overlay_.showing) FinishOverlay();
    return true;
}

void AdSdk::AdvanceOverlay(float dt) {
    if (!overlay_.showing) return;
    overlay_.secondsShown += dt;
    overlay_.secondsUntilAutoClose = std::max(0.f, simulation.autoCloseSeconds - overlay_.secondsShown);
    AdAutoLoadService& service = ServiceOf(overlay_.kind);
    const std::string id = overlay_.placementId;

    dispatching_ = true;
    if (!videoEnded_ && !overlay_.videoFailed) {
        if (failAt_ >= 0.f && overlay_.secondsShown >= failAt_) {
            overlay_.videoFailed = true;
            overlay_.closeOffered = true;
            overlay_.secondsUntilClose = 0.f;
            service.OnVideoFailed(id);
        } else if (overlay_.secondsShown >= overlay_.videoSeconds) {
            videoEnded_ = true;
            overlay_.closeOffered = true;
            overlay_.secondsUntilClose = 0.f;
            service.OnVideoEnded(id);
        } else {
            overlay_.secondsUntilClose = overlay_.videoSeconds - overlay_.secondsShown;
        }
    }
    dispatching_ = false;

    if (!overlay_.showing) return;
    if (closeRequested_ || overlay_.secondsShown >= simulation.autoCloseSeconds) FinishOverlay();
}

void AdSdk::FinishOverlay() {
    if (!overlay_.showing) return;
    const AdFormat kind = overlay_.kind;
    const std::string id = overlay_.placementId;
    overlay_ = AdOverlay{};
    closeRequested_ = false;
    if (suspendedByUs_) engine_.SetSuspended(false);
    suspendedByUs_ = false;
    engine_.Get<AudioSystem>().PauseAll(false);
    ServiceOf(kind).OnClosed(id);
}

bool AdSdk::Close() {
    if (!overlay_.showing || !overlay_.closeOffered) return false;
    // Inside an event of this advert the close waits until the event's companions are sent,
    // so a rewarded video still reports its reward before it reports being closed.
    if (dispatching_) {
        closeRequested_ = true;
        return true;
    }
    FinishOverlay();
    return true;
}

bool AdSdk::ClickAdvert() {
    if (!overlay_.showing) return false;
    const std::string id = overlay_.placementId;
    ServiceOf(overlay_.kind).OnClicked(id);
    return true;
}

bool AdSdk::Activate(std::string_view label) {
    if (label == AdOverlay::kCloseLabel) return Close();
    if (label == AdOverlay::kClickLabel) return ClickAdvert();
    return false;
}

void AdSdk::EndFrame() {
    // Adverts keep the game still; nothing else may wake it while one shows.
    if (overlay_.showing && !engine_.suspended()) {
        engine_.SetSuspended(true);
        suspendedByUs_ = true;
    }
    interstitial_->Advance(Time::unscaledDeltaTime);
    rewarded_->Advance(Time::unscaledDeltaTime);
}

void AdSdk::SuspendedFrame(float realSeconds) {
    interstitial_->Advance(realSeconds);
    rewarded_->Advance(realSeconds);
    AdvanceOverlay(realSeconds);
}

}  // namespace eng
