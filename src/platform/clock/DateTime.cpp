/*
 * Converts between Unix seconds and calendar dates, and writes and reads dates in two text forms.
 * DaysFromCivil and ToCivil are inverses that both work on years starting in March. The parsers
 * drive a Cursor from left to right, give up at the first mismatch and check the ranges before
 * they call FromCivil. Adding seconds or an offset can leave the range that a four-digit year
 * holds, so the writers clamp first.
 */
#include "platform/clock/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace eng {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil-calendar algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the year before, which puts the leap day last,
    // where it shifts no other month.
    y -= m <= 2;
    // Eras are blocks of 400 years, 146097 days each. The y - 399 makes the division round down
    // for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March; 153 days in five months gives the 31, 30, 31, 30, 31 pattern. For 1
    // January the month term is (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1970-01-01 counted from 1 March of year 0. That date has era 4,
    // yoe 369 and doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day, hour, minute, second;
};

Civil ToCivil(std::int64_t unixSeconds) {
    std::int64_t days = unixSeconds / DateTime::kDay;
    // Second -1 gives day -1 and 86399 seconds into it, which is 23:59:59 on 31 December 1969.
    if (unixSeconds % DateTime::kDay < 0) --days;  // floor, also for times before 1970
    std::int64_t secs = unixSeconds - days * DateTime::kDay;
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. Day 1460, the leap day that ends the fourth
    // year, becomes 1459 and gives year 3; undivided by this correction it would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March: 0 is March, 10 is January and 11 is February, which is why the last two
    // add one to the year below.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return Civil{y, m, d, static_cast<unsigned>(secs / 3600), static_cast<unsigned>(secs / 60 % 60),
                 static_cast<unsigned>(secs % 60)};
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A forward-only reader over the text; every step reports whether it matched.
class Cursor {
public:
    explicit Cursor(std::string_view t) : text_(t) {
        while (!text_.empty() && IsSpace(text_.front())) text_.remove_prefix(1);
        while (!text_.empty() && IsSpace(text_.back())) text_.remove_suffix(1);
    }
    bool done() const { return pos_ >= text_.size(); }
    char peek() const { return done() ? '\0' : text_[pos_]; }
    // Char, CharOf and Word move only on a match, so they can test for an optional part. Digits
    // and Exactly may have moved when they fail, so the parsers return at once then.
    bool Char(char c) {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    bool CharOf(std::string_view set, char* got = nullptr) {
        if (done() || set.find(text_[pos_]) == std::string_view::npos) return false;
        if (got) *got = text_[pos_];
        ++pos_;
        return true;
    }
    // Between minDigits and maxDigits decimal digits.
    bool Digits(int minDigits, int maxDigits, int& out) {
        int n = 0;
        int v = 0;
        while (n < maxDigits && !done() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            v = v * 10 + (text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        out = v;
        // A longer run of digits fails instead of being split: with a maximum of 2, "123" does not
        // read as 12.
        return n >= minDigits && !(n == maxDigits && !done() && text_[pos_] >= '0' && text_[pos_] <= '9');
    }
    // Exactly n digits, whatever follows (the basic form of a UTC offset: +0430).
    bool Exactly(int n, int& out) {
        int v = 0;
        for (int i = 0; i < n; ++i, ++pos_) {
            if (done() || text_[pos_] < '0' || text_[pos_] > '9') return false;
            v = v * 10 + (text_[pos_] - '0');
        }
        out = v;
        return true;
    }
    int Spaces() {
        int n = 0;
        while (!done() && IsSpace(text_[pos_])) ++pos_, ++n;
        return n;
    }
    // Case-insensitive two-letter word.
    bool Word(const char* w) {
        if (pos_ + 2 > text_.size()) return false;
        // Setting bit 0x20 turns a capital letter into a small one, so w must be given in lower
        // case.
        for (int i = 0; i < 2; ++i)
            if ((text_[pos_ + i] | 0x20) != w[i]) return false;
        pos_ += 2;
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t'; }
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The month is tested before the day because DaysInMonth uses it as an index.
bool ValidDate(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m); }

}  // namespace

// Checks no ranges; the parsers do that before they call it.
DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    return DateTime{DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * kDay +
                    static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second};
}

DateTime DateTime::Clamped() const {
    return DateTime{std::clamp(unixSeconds, kMinUnixSeconds, kMaxUnixSeconds)};
}

DateTime DateTime::AddSeconds(std::int64_t s) const {
    std::int64_t sum = 0;
    // An overflowing sum stops at the limit on its own side, so a later Clamped lands on the right
    // end of the range.
    if (__builtin_add_overflow(unixSeconds, s, &sum))
        sum = s > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return DateTime{sum};
}

std::string DateTime::ToEnUS() const {
    Civil c = ToCivil(Clamped().unixSeconds);
    // Hour 0 is written as 12 AM, 12 as 12 PM and 13 as 1 PM.
    unsigned h12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%u/%u/%04lld %u:%02u:%02u %s", c.month, c.day, static_cast<long long>(c.year),
                  h12, c.minute, c.second, c.hour < 12 ? "AM" : "PM");
    return buf;
}

std::string DateTime::ToIso8601() const {
    Civil c = ToCivil(Clamped().unixSeconds);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02u:%02u:%02uZ", static_cast<long long>(c.year), c.month, c.day,
                  c.hour, c.minute, c.second);
    return buf;
}

// "M/d/yyyy h:mm:ss tt", as the en-US culture reads it: the date alone means midnight, the
// seconds may be left out, and without AM/PM the hour is read on the 24-hour clock.
std::optional<DateTime> DateTime::ParseEnUS(std::string_view text) {
    Cursor in(text);
    int month = 0, day = 0, year = 0;
    if (!in.Digits(1, 2, month) || !in.Char('/') || !in.Digits(1, 2, day) || !in.Char('/') || !in.Digits(4, 4, year))
        return std::nullopt;
    if (!ValidDate(year, month, day)) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    if (!in.done()) {
        if (in.Spaces() == 0) return std::nullopt;
        if (!in.Digits(1, 2, hour) || !in.Char(':') || !in.Digits(2, 2, minute)) return std::nullopt;
        if (in.Char(':') && !in.Digits(2, 2, second)) return std::nullopt;
        // The space before AM or PM is optional, so "3:05PM" is read as well.
        in.Spaces();
        bool pm = false;
        bool designator = false;
        if (in.Word("am")) designator = true;
        else if (in.Word("pm")) designator = pm = true;
        if (!in.done()) return std::nullopt;
        if (designator) {
            if (hour < 1 || hour > 12) return std::nullopt;
            // 12 AM becomes 0 and 12 PM stays 12, while 1 PM becomes 13.
            hour = hour % 12 + (pm ? 12 : 0);
        } else if (hour > 23) {
            return std::nullopt;
        }
        if (minute > 59 || second > 59) return std::nullopt;
    }
    return FromCivil(year, month, day, hour, minute, second);
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    Cursor in(text);
    int year = 0, month = 0, day = 0;
    if (!in.Digits(4, 4, year) || !in.Char('-') || !in.Digits(2, 2, month) || !in.Char('-') || !in.Digits(2, 2, day))
        return std::nullopt;
    if (!ValidDate(year, month, day)) return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    std::int64_t offset = 0;
    if (!in.done()) {
        if (!in.CharOf("Tt ")) return std::nullopt;
        if (!in.Digits(2, 2, hour) || !in.Char(':') || !in.Digits(2, 2, minute)) return std::nullopt;
        if (in.Char(':')) {
            if (!in.Digits(2, 2, second)) return std::nullopt;
            // Fractions of a second are accepted and dropped: the clock counts whole seconds.
            if (in.CharOf(".,")) {
                int digits = 0;
                while (in.peek() >= '0' && in.peek() <= '9') in.Char(in.peek()), ++digits;
                if (digits == 0) return std::nullopt;
            }
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        char sign = 0;
        // Z leaves the offset at zero, and so does a text with no zone at all, which is therefore
        // read as UTC.
        if (in.CharOf("Zz")) {
        } else if (in.CharOf("+-", &sign)) {
            int oh = 0, om = 0;
            // Digits would refuse the hours of "+0430", because more digits follow them directly.
            if (!in.Exactly(2, oh)) return std::nullopt;
            in.Char(':');
            if (!in.Digits(2, 2, om) || oh > 23 || om > 59) return std::nullopt;
            // For 12:00+04:30 the offset is 16200 seconds, and subtracting it below gives 07:30
            // UTC; a minus sign moves the time later instead.
            offset = (oh * 3600 + om * 60) * (sign == '-' ? -1 : 1);
        }
        if (!in.done()) return std::nullopt;
    }
    // Local time = UTC + offset, so UTC = local - offset.
    return FromCivil(year, month, day, hour, minute, second).AddSeconds(-offset);
}

}  // namespace eng
