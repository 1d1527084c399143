#pragma once
// The current UTC time. Logic never reads the wall clock directly: tests and --now override it.
//
// An override is the clock's reading at the moment it is set; from then on it advances with the
// frame loop's unscaled time, so a scripted run sees the same dates on every run and a long run
// still sees time pass (a reward that waits an hour comes due after an hour of frames).
//
// Readings stay within DateTime::Min() to Max(): a clock run past the last second of 9999
// stands still there rather than give a date its texts cannot hold.
#include <cstdint>
#include <optional>

#include "platform/clock/DateTime.h"

namespace eng {

struct Clock {
    static DateTime UtcNow();
    static void SetOverride(std::optional<DateTime> fixed);
    static bool overridden();
    // Moves an overridden clock on by `seconds` (tests); no effect on the real clock.
    static void Advance(std::int64_t seconds);
};

}  // namespace eng
