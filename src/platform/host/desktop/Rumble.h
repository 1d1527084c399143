#pragma once
#include "platform/EngineInternal.h"
// Haptic pulses on the desktop: the rumble of the open game controllers, else the first
// haptic device that can rumble. Nothing is felt when there is neither. The haptic system is
// started on the first pulse, so a run that never vibrates never scans for devices.
#include "platform/host/Host.h"

struct _SDL_Haptic;

namespace eng::desktop {

struct RumbleShape {
    float strength;  // 0..1
    unsigned milliseconds;
};
// How each kind of pulse feels on a rumble motor.
RumbleShape RumbleFor(HapticKind kind);

class Rumble {
public:
    Rumble() = default;
    ~Rumble();
    Rumble(const Rumble&) = delete;
    Rumble& operator=(const Rumble&) = delete;

    // True when some device took the pulse.
    bool Pulse(HapticKind kind);

private:
    bool triedHaptic_ = false;
    _SDL_Haptic* haptic_ = nullptr;
};

}  // namespace eng::desktop
