#pragma once
// One haptic pulse of a kind. Recorded so tests can read them; a desktop feels nothing (and
// logs nothing per pulse). Pulses with no engine running are dropped.
#include <vector>

#include "platform/core/Engine.h"

namespace eng {

enum class HapticKind { Selection, Success, Warning, Failure, MediumImpact, SoftImpact };
const char* HapticKindName(HapticKind k);

struct Haptics {
    static void Pulse(HapticKind kind);
};

class HapticsSystem : public Service {
public:
    explicit HapticsSystem(Engine&) { pulses.reserve(256); }
    std::vector<HapticKind> pulses;  // every pulse so far, in order
};

}  // namespace eng
