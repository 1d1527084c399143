/*
 * Sends each pulse two ways, into the engine's own record and then to the host, with the current
 * engine as the link.
 */
#include "platform/haptics/Haptics.h"

#include "platform/core/LatestRecord.h"

namespace eng {

const char* HapticKindName(HapticKind k) {
    switch (k) {
        case HapticKind::Selection: return "selection";
        case HapticKind::Success: return "success";
        case HapticKind::Warning: return "warning";
        case HapticKind::Failure: return "failure";
        case HapticKind::MediumImpact: return "medium impact";
        case HapticKind::SoftImpact: return "soft impact";
    }
    return "?";
}

void HapticsSystem::Record(HapticKind kind) {
    // Only the list is bounded: after 300 pulses total is 300, while at most 256 are kept.
    AppendLatest(pulses, kind, kKept);
    ++total;
}

void Haptics::Pulse(HapticKind kind) {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    engine.Get<HapticsSystem>().Record(kind);
    engine.host().Vibrate(kind);
}

}  // namespace eng
