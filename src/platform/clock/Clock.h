#pragma once
// The current UTC time. Logic never reads the wall clock directly: tests and --now override it.
#include <optional>

#include "platform/clock/DateTime.h"

namespace eng {

struct Clock {
    static DateTime UtcNow();
    static void SetOverride(std::optional<DateTime> fixed);
    static bool overridden();
};

}  // namespace eng
