#pragma once
// One haptic pulse of a kind. Recorded so tests can read them; a desktop feels nothing.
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
    explicit HapticsSystem(Engine&) {}
    std::vector<HapticKind> pulses;  // every pulse so far, in order
};

}  // namespace eng
