#pragma once
// One haptic pulse of a kind. Recorded so tests can read them, and handed to the host, which
// makes a real device feel it where there is one (logging nothing per pulse). Pulses with no
// engine running are dropped. Whether the player wants them is the game's setting: it asks
// only while vibration is on.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/Host.h"

namespace eng {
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
