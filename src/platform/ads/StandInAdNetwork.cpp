/*
 * Imitates an advertising network by turning requests into callbacks on a shared queue. Load only
 * records a request with a random delay, while Show opens the overlay at once and queues its first
 * callbacks. Advance must be called with the elapsed seconds for anything else to happen: it
 * reports the start, counts loads down and then moves the overlay along. Every random draw comes
 * from one generator, so the same seed, settings and sequence of calls and time steps give the
 * same outcomes.
 */
#include "platform/ads/StandInAdNetwork.h"

#include <algorithm>

#include "platform/ads/AdSdk.h"

namespace eng {
namespace {

constexpr const char* kMsgNoFill = "No advert to show";
constexpr const char* kMsgTimeout = "The request timed out";
constexpr const char* kMsgBusy = "Another advert is showing";
constexpr const char* kMsgShowFailed = "The advert could not be shown";
constexpr const char* kMsgPlaybackFailed = "The video stopped playing";

}  // namespace

StandInAdNetwork::StandInAdNetwork(AdCallbackQueue& queue, const AdSimulation& simulation, std::uint64_t seed)
    : queue_(queue), sim_(simulation), rng_(seed) {
    loads_.reserve(8);
}

float StandInAdNetwork::Uniform() {
    // splitmix64: small, fast and the same on every standard library.
    std::uint64_t z = (rng_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // Keeps the top 24 bits and divides by 2^24, which a float holds exactly. The result is at
    // least 0 and always below 1, so a chance of 1 cannot miss.
    return static_cast<float>(z >> 40) * (1.f / 16777216.f);
}

AdCallback StandInAdNetwork::Event(AdCallback::Kind kind, AdFormat format, const std::string& placementId,
                                   bool impression) const {
    AdCallback c;
    c.kind = kind;
    c.format = format;
    c.placementId = placementId;
    c.info["network"] = name();
    // The id is the current count, so all callbacks of one advert carry the same number until the
    // next successful Show.
    if (impression) c.info["impressionId"] = std::to_string(impressions_);
    return c;
}

void StandInAdNetwork::Failure(AdCallback::Kind kind, AdFormat format, const std::string& placementId,
                               const char* code, const char* message) {
    // Only a playback failure belongs to an opened advert. Load and show failures carry no id,
    // because the count would then point at an earlier impression.
    AdCallback c = Event(kind, format, placementId, kind == AdCallback::Kind::VideoFailed);
    c.errorCode = code;
    c.errorMessage = message;
    queue_.Push(std::move(c));
}

void StandInAdNetwork::Start(const std::string& /*appId*/, const std::string& /*appKey*/) { starting_ = true; }

void StandInAdNetwork::Load(AdFormat format, const std::string& placementId) {
    // An upper bound below the lower one is raised to it: with 2 and 1 the delay is 2 seconds. A
    // draw is used up even then.
    loads_.push_back({format, placementId, Between(sim_.loadDelayMin, std::max(sim_.loadDelayMin, sim_.loadDelayMax))});
}

void StandInAdNetwork::Show(AdFormat format, const std::string& placementId) {
    if (overlay_.showing) {
        Failure(AdCallback::Kind::ShowFailed, format, placementId, AdErrors::kBusy, kMsgBusy);
        return;
    }
    // Chance draws nothing when the probability is 0 or less, so a disabled failure does not shift
    // the random sequence.
    if (Chance(sim_.showFailureChance)) {
        Failure(AdCallback::Kind::ShowFailed, format, placementId, AdErrors::kShowFailed, kMsgShowFailed);
        return;
    }
    // Counted before the callbacks are built, so the first advert has id 1 and refused shows use
    // no number.
    ++impressions_;
    overlay_ = AdOverlay{};
    overlay_.showing = true;
    overlay_.kind = format;
    overlay_.placementId = placementId;
    overlay_.videoSeconds = std::max(0.f, format == AdFormat::Interstitial ? sim_.interstitialSeconds : sim_.rewardedSeconds);
    overlay_.secondsUntilClose = overlay_.videoSeconds;
    overlay_.secondsUntilAutoClose = sim_.autoCloseSeconds;
    videoEnded_ = false;
    // The break falls between 20% and 80% of the video. For a 10 second video and a draw of 0.5,
    // Between gives 0.5 and the video fails at 5 seconds.
    failAt_ = Chance(sim_.playbackFailureChance) ? overlay_.videoSeconds * Between(0.2f, 0.8f) : -1.f;
    if (format == AdFormat::Interstitial) queue_.Push(Event(AdCallback::Kind::Shown, format, placementId, true));
    queue_.Push(Event(AdCallback::Kind::VideoStarted, format, placementId, true));
}

bool StandInAdNetwork::Close() {
    if (!overlay_.showing || !overlay_.closeOffered) return false;
    Finish();
    return true;
}

bool StandInAdNetwork::Click() {
    if (!overlay_.showing) return false;
    queue_.Push(Event(AdCallback::Kind::Clicked, overlay_.kind, overlay_.placementId, true));
    return true;
}

void StandInAdNetwork::Finish() {
    // Built before the overlay is cleared, since the reset wipes the format and placement it
    // reports.
    AdCallback closed = Event(AdCallback::Kind::Closed, overlay_.kind, overlay_.placementId, true);
    overlay_ = AdOverlay{};
    queue_.Push(std::move(closed));
}

void StandInAdNetwork::AdvanceOverlay(float dt) {
    if (!overlay_.showing) return;
    overlay_.secondsShown += dt;
    overlay_.secondsUntilAutoClose = std::max(0.f, sim_.autoCloseSeconds - overlay_.secondsShown);
    // The video ends or fails once; after either, only the automatic close is still counted down.
    if (!videoEnded_ && !overlay_.videoFailed) {
        // Failure is tested before the end, so one long step past both reports the failure and
        // gives no reward. With a break at 5 and an end at 10, a step of 12 seconds queues
        // VideoFailed only.
        if (failAt_ >= 0.f && overlay_.secondsShown >= failAt_) {
            overlay_.videoFailed = true;
            overlay_.closeOffered = true;
            overlay_.secondsUntilClose = 0.f;
            Failure(AdCallback::Kind::VideoFailed, overlay_.kind, overlay_.placementId, AdErrors::kPlaybackFailed,
                    kMsgPlaybackFailed);
        } else if (overlay_.secondsShown >= overlay_.videoSeconds) {
            videoEnded_ = true;
            overlay_.closeOffered = true;
            overlay_.secondsUntilClose = 0.f;
            queue_.Push(Event(AdCallback::Kind::VideoEnded, overlay_.kind, overlay_.placementId, true));
            if (overlay_.kind == AdFormat::RewardedVideo) {
                AdCallback reward = Event(AdCallback::Kind::RewardEarned, overlay_.kind, overlay_.placementId, true);
                reward.info["rewardName"] = "reward";
                reward.info["rewardAmount"] = "1";
                queue_.Push(std::move(reward));
            }
        } else {
            overlay_.secondsUntilClose = overlay_.videoSeconds - overlay_.secondsShown;
        }
    }
    // Calls Finish directly, without asking whether closing is offered. One long step can
    // therefore queue VideoEnded, RewardEarned and Closed in that order.
    if (overlay_.secondsShown >= sim_.autoCloseSeconds) Finish();
}

void StandInAdNetwork::Advance(float dt) {
    if (starting_) {
        starting_ = false;
        queue_.Push(Event(AdCallback::Kind::Started, AdFormat::Interstitial, std::string(), false));
    }
    // By index, and loads finished now are pushed in the order they were asked.
    for (std::size_t i = 0; i < loads_.size();) {
        PendingLoad& l = loads_[i];
        l.secondsLeft -= dt;
        if (l.secondsLeft > 0.f) {
            ++i;
            continue;
        }
        if (Chance(sim_.loadFailureChance)) {
            bool timeout = Uniform() < 0.5f;
            Failure(AdCallback::Kind::LoadFailed, l.format, l.placementId, timeout ? AdErrors::kTimeout : AdErrors::kNoFill,
                    timeout ? kMsgTimeout : kMsgNoFill);
        } else {
            queue_.Push(Event(AdCallback::Kind::Loaded, l.format, l.placementId, false));
        }
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Runs after the loads, so their callbacks come before the overlay's within one step.
    AdvanceOverlay(dt);
}

}  // namespace eng
