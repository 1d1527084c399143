/*
 * Gives the time in whole seconds, either from the system clock or, while a base is set, from that
 * base plus the unscaled frame time since. The base and its starting point are one static state
 * shared by all callers.
 */
#include "platform/clock/Clock.h"

#include <chrono>
#include <cmath>

#include "platform/core/Time.h"

namespace eng {
namespace {

struct OverrideState {
    std::optional<DateTime> base;
    double setAtUnscaled = 0.0;
};

OverrideState& state() {
    static OverrideState s;
    return s;
}

}  // namespace

DateTime Clock::UtcNow() {
    OverrideState& s = state();
    if (s.base) {
        // The epsilon keeps 60 frames of 1/60 s (which sum to 0.9999...) counting as one second.
        double elapsed = std::floor(Time::unscaledTime - s.setAtUnscaled + 1e-6);
        // Unscaled time that lies before the starting point counts as no time passed, so the
        // reading does not fall below the base.
        return s.base->AddSeconds(static_cast<std::int64_t>(elapsed > 0.0 ? elapsed : 0.0)).Clamped();
    }
    auto now = std::chrono::system_clock::now();
    auto secs = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return DateTime::FromUnix(static_cast<std::int64_t>(secs)).Clamped();
}

void Clock::SetOverride(std::optional<DateTime> fixed) {
    state().base = fixed ? std::optional<DateTime>(fixed->Clamped()) : std::nullopt;
    state().setAtUnscaled = Time::unscaledTime;
}

bool Clock::overridden() { return state().base.has_value(); }

void Clock::Advance(std::int64_t seconds) {
    // Only the base moves; the frame time already elapsed still counts on top.
    if (state().base) state().base = state().base->AddSeconds(seconds).Clamped();
}

}  // namespace eng
