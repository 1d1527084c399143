/*
 * Turns a haptic kind into a strength and a duration and plays it on the controllers already open,
 * or on a haptic device when none of them accepts it. Pulse looks for that device once and keeps
 * it open for later pulses; the destructor closes it before shutting down the haptic subsystem.
 */
#include "platform/host/desktop/Rumble.h"

#include <SDL.h>

#include "platform/log/Log.h"

namespace eng::desktop {

RumbleShape RumbleFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return {0.2f, 20};
        case HapticKind::SoftImpact: return {0.3f, 30};
        case HapticKind::MediumImpact: return {0.6f, 40};
        case HapticKind::Success: return {0.5f, 60};
        case HapticKind::Warning: return {0.7f, 90};
        case HapticKind::Failure: return {0.9f, 140};
    }
    return {0.f, 0};
}

Rumble::~Rumble() {
    if (haptic_) SDL_HapticClose(haptic_);
    if (triedHaptic_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool Rumble::Pulse(HapticKind kind) {
    const RumbleShape shape = RumbleFor(kind);
    // Scales 0..1 to SDL's 16-bit motor range: 0.5 gives 32767 after truncation.
    const auto level = static_cast<Uint16>(shape.strength * 65535.f);
    bool felt = false;
    // Controllers the window opened for play.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) {
            // SDL returns null for a controller that nobody has opened, so such pads are passed
            // over.
            SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
            if (pad && SDL_GameControllerRumble(pad, level, level, shape.milliseconds) == 0) felt = true;
        }
    }
    if (felt) return true;
    if (!triedHaptic_) {
        // Set before the attempt, so a failed search is not repeated on every pulse. A device
        // plugged in later is not looked for.
        triedHaptic_ = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
            for (int i = 0, n = SDL_NumHaptics(); i < n && !haptic_; ++i) {
                SDL_Haptic* h = SDL_HapticOpen(i);
                if (!h) continue;
                if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                    haptic_ = h;
                    Log::Info(std::string("Vibration through ") + (SDL_HapticName(i) ? SDL_HapticName(i) : "a haptic device"));
                } else {
                    SDL_HapticClose(h);
                }
            }
        }
    }
    return haptic_ && SDL_HapticRumblePlay(haptic_, shape.strength, shape.milliseconds) == 0;
}

}  // namespace eng::desktop
