#pragma once
// Application settings and the few things the game asks of the host: frame rate, screen sleep,
// graphics quality, culture, opening a URL, quitting, and network reachability. What the
// system does about them is the engine's host (platform/host/Host.h).
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/Host.h"

namespace eng {

struct Application {
    // -1 (the default): the backend's own pace.
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    // Passed to the host, which keeps the screen awake while it is on.
    static void SetScreenNeverSleeps(bool on);
    static bool screenNeverSleeps();
    // Only http and https, handed to the host (which starts no shell). Returns false (and
    // logs) when refused or when the host could not open it.
    static bool OpenURL(std::string_view url);
    static void Quit();
    static NetworkReachability internetReachability();
    // Tests and scripted runs fix the answer; nullopt goes back to the real interfaces.
    static void SetReachabilityOverride(std::optional<NetworkReachability> r);
    // What OpenURL last handed to the host and the host took (for tests); empty when nothing.
    static const std::string& lastOpenedURL();
};

// The level is kept as the game sets it, also outside 0..2 (the settings slider can send any
// number); whoever draws reads EffectiveLevel, which is clamped.
struct QualitySettings {
    static constexpr int kLevels = 3;  // 0 low, 1 medium, 2 high
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int GetQualityLevel();
    static int EffectiveLevel();
};

struct Culture {
    static void SetCurrent(std::string_view name);  // only "en-US" is known; others log a warning
    static const std::string& current();
};

}  // namespace eng
