#include <algorithm>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/log/Log.h"

namespace eng {

namespace {

constexpr const char* kMsgNoFill = "No advert to show";
constexpr const char* kMsgTimeout = "The request timed out";
constexpr const char* kMsgNotReady = "No advert is ready for this placement";
constexpr const char* kMsgBusy = "Another advert is showing";
constexpr const char* kMsgShowFailed = "The advert could not be shown";
constexpr const char* kMsgPlaybackFailed = "The video stopped playing";

}  // namespace

const char* AdFormatName(AdFormat f) { return f == AdFormat::Interstitial ? "interstitial" : "rewardedVideo"; }

AdAutoLoadService::Placement* AdAutoLoadService::Find(std::string_view id) {
    for (Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

const AdAutoLoadService::Placement* AdAutoLoadService::Find(std::string_view id) const {
    for (const Placement& p : placements_)
        if (p.id == id) return &p;
    return nullptr;
}

int AdAutoLoadService::Register(Signal s, AdEventHandler handler) {
    int id = nextHandler_++;
    handlers_[static_cast<int>(s)].push_back({id, std::move(handler)});
    return id;
}

void AdAutoLoadService::RemoveHandler(int handlerId) {
    // Emptied rather than erased: it may be running right now.
    for (auto& list : handlers_)
        for (Handler& h : list)
            if (h.id == handlerId) h.call = nullptr;
}

void AdAutoLoadService::Fire(Signal s, const AdEventArgs& args) {
    auto& list = handlers_[static_cast<int>(s)];
    // Handlers registered while this event is sent hear only later events.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        if (list[i].call) list[i].call(*this, args);
}

AdEventArgs AdAutoLoadService::Args(std::string_view placementId) const {
    AdEventArgs a;
    a.placementId = std::string(placementId);
    a.callbackInfo["adFormat"] = AdFormatName(format_);
    a.callbackInfo["placementId"] = a.placementId;
    a.callbackInfo["network"] = "simulated";
    return a;
}

void AdAutoLoadService::FireFailure(Signal s, std::string_view placementId, const char* code, const char* message) {
    AdEventArgs a = Args(placementId);
    a.errorCode = code;
    a.errorMessage = message;
    Fire(s, a);
}

void AdAutoLoadService::AddPlacements(const std::vector<std::string>& placementIds) {
    if (!sdk_.usable()) return;
    for (const std::string& id : placementIds) {
        if (!AdForms::IsPlacementId(id)) {
            std::string line = "Advert placement skipped: the ";
            line += AdFormatName(format_);
            line += " placement identifier is malformed";
            Log::Warning(line);
            continue;
        }
        if (Find(id)) continue;
        placements_.push_back({id});
        BeginLoad(placements_.back());
    }
}

bool AdAutoLoadService::IsReady(std::string_view placementId) const {
    if (!sdk_.usable()) return false;
    const Placement* p = Find(placementId);
    return p && p->state == LoadState::Ready;
}

bool AdAutoLoadService::State(std::string_view placementId, LoadState& out) const {
    const Placement* p = Find(placementId);
    if (!p) return false;
    out = p->state;
    return true;
}

void AdAutoLoadService::BeginLoad(Placement& p) {
    p.state = LoadState::Loading;
    p.timer = sdk_.Between(sdk_.simulation.loadDelayMin, std::max(sdk_.simulation.loadDelayMin, sdk_.simulation.loadDelayMax));
}

void AdAutoLoadService::Advance(float dt) {
    // By index, and the id copied before each event: a handler may add placements.
    for (std::size_t i = 0; i < placements_.size(); ++i) {
        Placement& p = placements_[i];
        if (p.state == LoadState::Loading) {
            p.timer -= dt;
            if (p.timer > 0.f) continue;
            if (sdk_.Chance(sdk_.simulation.loadFailureChance)) {
                p.state = LoadState::WaitingToRetry;
                p.timer = sdk_.simulation.retryDelay;
                bool timeout = sdk_.Uniform() < 0.5f;
                std::string id = p.id;
                FireFailure(Signal::LoadFailed, id, timeout ? AdErrors::kTimeout : AdErrors::kNoFill,
                            timeout ? kMsgTimeout : kMsgNoFill);
            } else {
                p.state = LoadState::Ready;
                std::string id = p.id;
                Fire(Signal::Loaded, Args(id));
            }
        } else if (p.state == LoadState::WaitingToRetry) {
            p.timer -= dt;
            if (p.timer <= 0.f) BeginLoad(p);
        }
    }
}

void AdAutoLoadService::Show(std::string_view placementId) {
    if (!sdk_.usable()) return;
    Placement* p = Find(placementId);
    if (!p || p->state != LoadState::Ready) {
        FireFailure(ShowFailureSignal(), placementId, AdErrors::kNotReady, kMsgNotReady);
        return;
    }
    if (sdk_.overlay().showing) {
        FireFailure(ShowFailureSignal(), placementId, AdErrors::kBusy, kMsgBusy);
        return;
    }
    if (sdk_.Chance(sdk_.simulation.showFailureChance)) {
        // The advert is spent either way: load a fresh one.
        BeginLoad(*p);
        FireFailure(ShowFailureSignal(), placementId, AdErrors::kShowFailed, kMsgShowFailed);
        return;
    }
    p->state = LoadState::Showing;
    sdk_.OpenOverlay(*this, placementId);
}

// --- The overlay's events ----------------------------------------------------------------

void AdAutoLoadService::OnShown(std::string_view placementId) {
    AdEventArgs a = Args(placementId);
    a.callbackInfo["impressionId"] = std::to_string(sdk_.impressions_);
    if (format_ == AdFormat::Interstitial) Fire(Signal::Shown, a);
    Fire(Signal::VideoStarted, a);
}

void AdAutoLoadService::OnVideoEnded(std::string_view placementId) {
    AdEventArgs a = Args(placementId);
    a.callbackInfo["impressionId"] = std::to_string(sdk_.impressions_);
    Fire(Signal::VideoEnded, a);
    if (format_ == AdFormat::RewardedVideo) {
        a.callbackInfo.insert_or_assign("rewardName", std::string("reward"));
        a.callbackInfo.insert_or_assign("rewardAmount", std::string("1"));
        Fire(Signal::RewardEarned, a);
    }
}

void AdAutoLoadService::OnVideoFailed(std::string_view placementId) {
    AdEventArgs a = Args(placementId);
    a.callbackInfo["impressionId"] = std::to_string(sdk_.impressions_);
    a.errorCode = AdErrors::kPlaybackFailed;
    a.errorMessage = kMsgPlaybackFailed;
    Fire(Signal::VideoFailed, a);
}

void AdAutoLoadService::OnClicked(std::string_view placementId) {
    AdEventArgs a = Args(placementId);
    a.callbackInfo["impressionId"] = std::to_string(sdk_.impressions_);
    Fire(Signal::Clicked, a);
}

void AdAutoLoadService::OnClosed(std::string_view placementId) {
    if (Placement* p = Find(placementId)) BeginLoad(*p);
    AdEventArgs a = Args(placementId);
    a.callbackInfo["impressionId"] = std::to_string(sdk_.impressions_);
    Fire(Signal::Closed, a);
}

// --- Per-format event tables -------------------------------------------------------------

int InterstitialAutoLoadService::On(Event e, AdEventHandler handler) {
    static constexpr Signal kMap[] = {Signal::Loaded,  Signal::LoadFailed, Signal::Shown,
                                      Signal::Clicked, Signal::Closed,     Signal::ShowFailed,
                                      Signal::VideoStarted, Signal::VideoEnded, Signal::VideoFailed};
    return Register(kMap[static_cast<int>(e)], std::move(handler));
}

int RewardedAutoLoadService::On(Event e, AdEventHandler handler) {
    static constexpr Signal kMap[] = {Signal::Loaded,     Signal::LoadFailed, Signal::VideoStarted,
                                      Signal::VideoEnded, Signal::VideoFailed, Signal::Clicked,
                                      Signal::RewardEarned, Signal::Closed};
    return Register(kMap[static_cast<int>(e)], std::move(handler));
}

}  // namespace eng
