/*
 * Keeps adverts loaded ahead of use for one advert format and passes the network's callbacks on to
 * registered handlers. A placement goes from WaitingForStart to Loading, Ready and Showing, then
 * back to Loading once its advert closes. A failed load waits in WaitingToRetry until
 * AdvanceRetries has counted its delay down. Requests go out through BeginLoad and Show, and their
 * results come back through Deliver, which updates the placement's state before it fires the
 * event.
 */
#include <algorithm>
#include <string>

#include "platform/ads/AdSdk.h"
#include "platform/log/Log.h"

namespace eng {

namespace {

constexpr const char* kMsgNotReady = "No advert is ready for this placement";

}  // namespace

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
    // One counter numbers the handlers of all signals, so RemoveHandler can find one by its id
    // alone.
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

void AdAutoLoadService::AddPlacements(const std::vector<std::string>& placementIds) {
    if (sdk_.off_) return;
    for (const std::string& id : placementIds) {
        // A malformed identifier is skipped without stopping the rest of the list; the warning
        // names the format, not the identifier.
        if (!AdForms::IsPlacementId(id)) {
            std::string line = "Advert placement skipped: the ";
            line += AdFormatName(format_);
            line += " placement identifier is malformed";
            Log::Warning(line);
            continue;
        }
        // A repeated id is ignored: Find returns the first match, so a second entry could never be
        // reached.
        if (Find(id)) continue;
        placements_.push_back({id});
        // Before the network has started, the placement waits for it (StartWaiting).
        if (sdk_.usable()) BeginLoad(placements_.back());
    }
}

void AdAutoLoadService::StartWaiting() {
    // Only placements still waiting are started, so a repeated call does not restart loads under
    // way.
    for (Placement& p : placements_)
        if (p.state == LoadState::WaitingForStart) BeginLoad(p);
}

bool AdAutoLoadService::IsReady(std::string_view placementId) const {
    if (!sdk_.usable()) return false;
    const Placement* p = Find(placementId);
    return p && p->state == LoadState::Ready;
}

bool AdAutoLoadService::State(std::string_view placementId, LoadState& out) const {
    // An unknown placement returns false and leaves out untouched.
    const Placement* p = Find(placementId);
    if (!p) return false;
    out = p->state;
    return true;
}

void AdAutoLoadService::BeginLoad(Placement& p) {
    // Set before the request, because Deliver accepts a load result only for a placement that is
    // Loading.
    p.state = LoadState::Loading;
    sdk_.network_->Load(format_, p.id);
}

void AdAutoLoadService::AdvanceRetries(float dt) {
    for (Placement& p : placements_) {
        if (p.state != LoadState::WaitingToRetry) continue;
        // With 2 seconds left and steps of 0.5, the fourth call starts the load.
        p.timer -= dt;
        if (p.timer <= 0.f) BeginLoad(p);
    }
}

void AdAutoLoadService::Show(std::string_view placementId) {
    // While the SDK is unusable the request is dropped with no failure event, unlike the refusal
    // below.
    if (!sdk_.usable()) return;
    Placement* p = Find(placementId);
    if (!p || p->state != LoadState::Ready) {
        // An unknown placement and one still loading get the same not-ready failure.
        sdk_.QueueShowFailure(format_, placementId, AdErrors::kNotReady, kMsgNotReady);
        return;
    }
    p->state = LoadState::Showing;
    sdk_.network_->Show(format_, p->id);
}

void AdAutoLoadService::Deliver(const AdCallback& c) {
    AdEventArgs a;
    a.placementId = c.placementId;
    a.callbackInfo = c.info;
    // These two keys replace entries of the same name in the network's own info.
    a.callbackInfo["adFormat"] = AdFormatName(format_);
    a.callbackInfo["placementId"] = c.placementId;
    a.errorCode = c.errorCode;
    a.errorMessage = c.errorMessage;
    // Null for a placement not registered here; its state changes are skipped but its events still
    // fire.
    Placement* p = Find(c.placementId);
    using K = AdCallback::Kind;
    switch (c.kind) {
        case K::Loaded:
            // Changed before firing, so a Loaded handler can show the advert at once.
            if (p && p->state == LoadState::Loading) p->state = LoadState::Ready;
            Fire(Signal::Loaded, a);
            break;
        case K::LoadFailed:
            if (p && p->state == LoadState::Loading) {
                p->state = LoadState::WaitingToRetry;
                p->timer = sdk_.simulation.retryDelay;
            }
            Fire(Signal::LoadFailed, a);
            break;
        case K::ShowFailed:
            // An advert that was on its way is spent either way: load a fresh one. One that was
            // refused for another showing stays ready for later.
            if (p && p->state == LoadState::Showing) {
                if (c.errorCode == AdErrors::kBusy) p->state = LoadState::Ready;
                else BeginLoad(*p);
            }
            // The rewarded table below has no ShowFailed entry, so the signal comes from
            // ShowFailureSignal.
            Fire(ShowFailureSignal(), a);
            break;
        case K::Shown: Fire(Signal::Shown, a); break;
        case K::VideoStarted: Fire(Signal::VideoStarted, a); break;
        case K::VideoEnded: Fire(Signal::VideoEnded, a); break;
        case K::VideoFailed: Fire(Signal::VideoFailed, a); break;
        case K::RewardEarned: Fire(Signal::RewardEarned, a); break;
        case K::Clicked: Fire(Signal::Clicked, a); break;
        case K::Closed:
            // The reload begins before the handlers run, so a Show from a Closed handler is
            // refused until that load succeeds.
            if (p) BeginLoad(*p);
            Fire(Signal::Closed, a);
            break;
        case K::Started:
        case K::StartFailed: break;
    }
}

// --- Per-format event tables -------------------------------------------------------------

int InterstitialAutoLoadService::On(Event e, AdEventHandler handler) {
    // Indexed by the event's numeric value, so the order must match Event: value 2 gives Shown
    // here but VideoStarted in the rewarded table.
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
