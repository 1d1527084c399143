#pragma once
// One haptic pulse of a kind. Recorded so tests can read them, and handed to the host, which
// makes a real device feel it where there is one (logging nothing per pulse). Pulses with no
// engine running are dropped. Whether the player wants them is the game's setting: it asks
// only while vibration is on.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/Host.h"

namespace eng {
const char* HapticKindName(HapticKind k);

struct Haptics {
    static void Pulse(HapticKind kind);
};

// The record keeps the latest pulses only, so a long run holds a fixed amount: once it is full
// the older half goes (a shift inside the reserved storage, no allocation).
class HapticsSystem : public Service {
public:
    static constexpr std::size_t kKept = 256;
    explicit HapticsSystem(Engine&) { pulses.reserve(kKept); }
    void Record(HapticKind kind);

    std::vector<HapticKind> pulses;  // the latest pulses, oldest first
    std::int64_t total = 0;          // every pulse since the engine started
};

}  // namespace eng
