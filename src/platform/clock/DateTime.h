#pragma once
// A UTC moment to the second, and its texts: the "en-US" pattern "M/d/yyyy h:mm:ss tt"
// (3/7/2025 9:05:00 PM) that the save record uses, and ISO 8601 for the command line.
//
// The texts hold years 1 to 9999 (a four-digit year), and so does the clock: it never reads
// past the last second of 9999, so every date it gives is written as text that reads back as
// that date. A moment outside the range is written as the nearest one inside.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct DateTime {
    std::int64_t unixSeconds = 0;

    // 1/1/0001 12:00:00 AM and 12/31/9999 11:59:59 PM.
    static constexpr std::int64_t kMinUnixSeconds = -62135596800;
    static constexpr std::int64_t kMaxUnixSeconds = 253402300799;

    static DateTime FromUnix(std::int64_t s) { return DateTime{s}; }
    static constexpr DateTime Min() { return DateTime{kMinUnixSeconds}; }
    static constexpr DateTime Max() { return DateTime{kMaxUnixSeconds}; }
    // The nearest moment the texts can hold.
    DateTime Clamped() const;
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // "M/d/yyyy h:mm:ss tt"
    std::string ToEnUS() const;
    // Parses the en-US pattern; nullopt (never an exception) on any other text.
    static std::optional<DateTime> ParseEnUS(std::string_view text);
    // "2025-03-07T21:05:00Z" (a trailing Z or +00:00 is optional; other offsets are applied).
    static std::optional<DateTime> ParseIso8601(std::string_view text);
    std::string ToIso8601() const;

    // Stops at the ends of the 64-bit range instead of wrapping.
    DateTime AddSeconds(std::int64_t s) const;
    std::int64_t operator-(const DateTime& o) const { return unixSeconds - o.unixSeconds; }
    auto operator<=>(const DateTime&) const = default;

    static constexpr std::int64_t kHour = 3600;
    static constexpr std::int64_t kDay = 86400;
};

}  // namespace eng
