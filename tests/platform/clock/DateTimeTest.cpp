/*
 * Checks the conversion between a count of seconds since 1970 and its en-US and ISO 8601 texts,
 * then the engine clock that hands out such dates. The text tests compare parsed results with
 * dates built from civil fields, and round trips cover the range from year 1 to year 9999. The
 * clock tests rebuild the engine with a start date in its configuration and move time by running
 * frames or by advancing the clock directly. Together they hold the rule that a date the clock
 * gives can be written and read back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/clock/Clock.h"
#include "platform/clock/DateTime.h"
#include "support/EngineFixture.h"

using eng::DateTime;

// The cases sit on the edges of the 12-hour form: hour 0 is written as 12 AM and hour 12 as 12 PM.
// Month, day and hour carry no leading zero, while the year is padded to four digits, as in
// 1/1/0001.
TEST(DateTime, EnUsTextMatchesThePatternAndReadsBack) {
    struct Case {
        DateTime when;
        const char* text;
    } cases[] = {
        {DateTime::FromCivil(2025, 3, 7, 21, 5, 0), "3/7/2025 9:05:00 PM"},
        {DateTime::FromCivil(2025, 3, 7, 0, 0, 0), "3/7/2025 12:00:00 AM"},
        {DateTime::FromCivil(2025, 3, 7, 12, 0, 1), "3/7/2025 12:00:01 PM"},
        {DateTime::FromCivil(2025, 12, 31, 11, 59, 59), "12/31/2025 11:59:59 AM"},
        {DateTime::FromCivil(2024, 2, 29, 23, 0, 9), "2/29/2024 11:00:09 PM"},
        {DateTime::FromCivil(1970, 1, 1), "1/1/1970 12:00:00 AM"},
        {DateTime::FromCivil(1969, 12, 31, 23, 59, 59), "12/31/1969 11:59:59 PM"},
        {DateTime::FromCivil(1, 1, 1), "1/1/0001 12:00:00 AM"},
        {DateTime::FromCivil(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.when.ToEnUS(), c.text);
        auto back = DateTime::ParseEnUS(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->unixSeconds, c.when.unixSeconds) << c.text;
    }
    // The other checks compare values that all come from FromCivil, so an error there could cancel
    // out. This absolute number ties it to the Unix epoch.
    EXPECT_EQ(DateTime::FromCivil(2025, 3, 7, 21, 5, 0).unixSeconds, 1741381500);
}

// Leading zeros, a missing time, missing seconds, a lower-case designator, a 24-hour time and
// outer spaces are accepted. A missing time means midnight, and missing seconds mean 0.
TEST(DateTime, EnUsParseAcceptsTheLooserFormsTheCultureReads) {
    struct Case {
        const char* text;
        DateTime when;
    } cases[] = {
        {"03/07/2025 09:05:00 PM", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"3/7/2025", DateTime::FromCivil(2025, 3, 7)},
        {"3/7/2025 9:05 pm", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"3/7/2025 21:05:30", DateTime::FromCivil(2025, 3, 7, 21, 5, 30)},
        {"  3/7/2025 9:05:00PM  ", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"3/7/2025 12:30:00 AM", DateTime::FromCivil(2025, 3, 7, 0, 30)},
    };
    for (const Case& c : cases) {
        auto got = DateTime::ParseEnUS(c.text);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->unixSeconds, c.when.unixSeconds) << c.text;
    }
}

// A refusal is an empty result, not an exception. Most entries differ from an accepted text in one
// detail, so each guards a separate check in the parser.
TEST(DateTime, EnUsParseFailsWithoutThrowingOnAnythingElse) {
    const char* bad[] = {
        "",
        " ",
        "garbage",
        "2025-03-07 21:05:00",   // ISO is not the en-US pattern
        "7.3.2025 21:05",        // another culture
        "13/7/2025 9:05:00 PM",  // month 13
        "2/29/2025 9:05:00 PM",  // not a leap year
        "4/31/2025",             // April has 30 days
        "0/7/2025",
        "3/0/2025",
        "3/7/25 9:05:00 PM",     // two-digit year
        "3/7/20255",
        "3/7/2025 13:05:00 PM",  // 13 o'clock with a designator
        "3/7/2025 0:05:00 AM",
        "3/7/2025 24:00:00",
        "3/7/2025 9:60:00 PM",
        "3/7/2025 9:05:61 PM",
        "3/7/2025 9:5:00 PM",
        "3/7/2025 9:05:00 XM",
        "3/7/2025 9:05:00 PM extra",
        "3/7/2025T9:05:00 PM",
        "3/7/0000",
        "-3/7/2025",
        "3//2025",
        "99999999999999999999/1/2025",
        "3/7/2025 9:05:00 P",
        "3/7/2025 9:05:",
        "\xff\xfe/7/2025",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseEnUS(text)) << '"' << text << '"';
    // The explicit length of 20 keeps the bytes after the NUL. A parser that stopped at the NUL
    // would see the valid date 3/7/2025 and wrongly accept the text.
    std::string withNul("3/7/2025\0 9:05:00 PM", 20);
    EXPECT_FALSE(DateTime::ParseEnUS(withNul));
}

// An offset is subtracted to reach UTC: 23:05 at +02:00 becomes 21:05, and 16:35 at -04:30 becomes
// 21:05 too. A text without a zone is read as UTC, and a fraction of a second is dropped. The last
// case crosses midnight back into the previous year.
TEST(DateTime, Iso8601ReadsOffsetsAndWritesUtc) {
    struct Case {
        const char* text;
        DateTime when;
    } cases[] = {
        {"2025-03-07T21:05:00Z", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07T21:05:00", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07T21:05:00+00:00", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07T23:05:00+02:00", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07T16:35:00-0430", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07T21:05:00.750Z", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07 21:05", DateTime::FromCivil(2025, 3, 7, 21, 5)},
        {"2025-03-07", DateTime::FromCivil(2025, 3, 7)},
        {"2025-01-01T00:30:00+01:00", DateTime::FromCivil(2024, 12, 31, 23, 30)},
    };
    for (const Case& c : cases) {
        auto got = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(got) << c.text;
        EXPECT_EQ(got->unixSeconds, c.when.unixSeconds) << c.text;
    }
    EXPECT_EQ(DateTime::FromCivil(2025, 3, 7, 21, 5).ToIso8601(), "2025-03-07T21:05:00Z");
    for (const char* bad : {"", "now", "2025-3-7", "2025-02-30T00:00:00Z", "2025-03-07T25:00:00Z",
                            "2025-03-07T21:05:00+24:00", "2025-03-07T21:05:00Q", "2025-03-07T21:05:00.Z",
                            "2025-03-07T", "3/7/2025 9:05:00 PM"})
        EXPECT_FALSE(DateTime::ParseIso8601(bad)) << bad;
}

TEST(DateTime, EveryDateTheClockCanGiveReadsBackAsWritten) {
    // The whole range in steps that are no whole number of minutes, hours or days, so that
    // every second, minute, hour, half day, day of the month, month and leap day comes up.
    const std::int64_t step = 11 * DateTime::kDay + 5 * DateTime::kHour + 7 * 60 + 13;
    // Both parses must succeed before either result is dereferenced; the short-circuit keeps an
    // empty one from being read.
    auto roundTrip = [](DateTime when) {
        auto en = DateTime::ParseEnUS(when.ToEnUS());
        auto iso = DateTime::ParseIso8601(when.ToIso8601());
        return en && iso && *en == when && *iso == when;
    };
    std::int64_t failures = 0;
    // The counter rises only for a date that fails, and just the first four are printed, so a
    // broad breakage does not flood the output. The total is checked after the loops.
    for (std::int64_t t = DateTime::kMinUnixSeconds; t <= DateTime::kMaxUnixSeconds; t += step)
        if (!roundTrip(DateTime::FromUnix(t)) && ++failures < 5) ADD_FAILURE() << DateTime::FromUnix(t).ToIso8601();
    // Two days at each end are walked more finely. A step of 61 seconds moves both the second and
    // the minute, and stays inside the range in both directions.
    for (std::int64_t s = 0; s < 2 * DateTime::kDay; s += 61) {
        EXPECT_TRUE(roundTrip(DateTime::Min().AddSeconds(s))) << s;
        EXPECT_TRUE(roundTrip(DateTime::Max().AddSeconds(-s))) << s;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(DateTime::Min().ToEnUS(), "1/1/0001 12:00:00 AM");
    EXPECT_EQ(DateTime::Max().ToEnUS(), "12/31/9999 11:59:59 PM");

    // A moment past the ends is written as the nearest one the text can hold, never as a text
    // that does not read back.
    for (std::int64_t t : {DateTime::kMaxUnixSeconds + 1, DateTime::kMaxUnixSeconds + 400 * 366 * DateTime::kDay,
                           std::numeric_limits<std::int64_t>::max()}) {
        EXPECT_EQ(DateTime::ParseEnUS(DateTime::FromUnix(t).ToEnUS()), DateTime::Max()) << t;
        EXPECT_EQ(DateTime::ParseIso8601(DateTime::FromUnix(t).ToIso8601()), DateTime::Max()) << t;
    }
    for (std::int64_t t : {DateTime::kMinUnixSeconds - 1, std::numeric_limits<std::int64_t>::min()})
        EXPECT_EQ(DateTime::ParseEnUS(DateTime::FromUnix(t).ToEnUS()), DateTime::Min()) << t;
    // Only the text is held to the last writable date. The stored count may lie beyond it, and the
    // addition stops at the largest 64-bit value instead of overflowing.
    EXPECT_EQ(DateTime::Max().AddSeconds(std::numeric_limits<std::int64_t>::max()).unixSeconds,
              std::numeric_limits<std::int64_t>::max());
}

// The start date is taken from the configuration when an engine is constructed, so these tests
// replace the engine the fixture made.
class ClockTest : public testing_support::EngineTest {};

TEST_F(ClockTest, TheClockStandsStillAtTheLastDateItsTextsCanHold) {
    // The first start lies inside the range and runs past its end within the 5 seconds. The second
    // is already past it, since 23:30 at -01:00 is 00:30 UTC on the next day.
    for (const char* start : {"9999-12-31T23:59:58Z", "9999-12-31T23:30:00-01:00"}) {
        SCOPED_TRACE(start);
        // Resetting first destroys the old engine before the new one is built. Assignment alone
        // would construct the new one while the old was still alive, and both deal with the same
        // static Clock.
        engine.reset();
        eng::EngineConfig cfg;
        cfg.nowOverride = start;
        engine = std::make_unique<eng::Engine>(cfg);
        Frames(5 * 60);
        const DateTime now = eng::Clock::UtcNow();
        EXPECT_EQ(now, DateTime::Max());
        // What a reward writes at that moment reads back as it, so no day seems to pass.
        EXPECT_EQ(DateTime::ParseEnUS(now.ToEnUS()), now);
        eng::Clock::Advance(std::numeric_limits<std::int64_t>::max());
        EXPECT_EQ(eng::Clock::UtcNow(), DateTime::Max());
        // Pushed back past the first date, it starts over from there (the 5 s run so far count).
        eng::Clock::Advance(std::numeric_limits<std::int64_t>::min());
        EXPECT_EQ(eng::Clock::UtcNow(), DateTime::Min().AddSeconds(5));
    }
}

TEST_F(ClockTest, EngineConfigFixesTheClockAndItAdvancesWithLoopTime) {
    engine.reset();
    eng::EngineConfig cfg;
    cfg.nowOverride = "2025-03-07T21:05:00Z";
    engine = std::make_unique<eng::Engine>(cfg);
    ASSERT_TRUE(eng::Clock::overridden());
    EXPECT_EQ(eng::Clock::UtcNow(), DateTime::FromCivil(2025, 3, 7, 21, 5));
    // The clock reports whole seconds, so 59 frames of 1/60 s do not show yet. The 60th completes
    // the second.
    Frames(59);
    EXPECT_EQ(eng::Clock::UtcNow(), DateTime::FromCivil(2025, 3, 7, 21, 5));
    Frames(1);
    EXPECT_EQ(eng::Clock::UtcNow(), DateTime::FromCivil(2025, 3, 7, 21, 5, 1));
    eng::Clock::Advance(DateTime::kHour);
    EXPECT_EQ(eng::Clock::UtcNow(), DateTime::FromCivil(2025, 3, 7, 22, 5, 1));

    // A fresh engine without an override reads the real clock again.
    engine.reset();
    engine = std::make_unique<eng::Engine>();
    EXPECT_FALSE(eng::Clock::overridden());
    EXPECT_GT(eng::Clock::UtcNow(), DateTime::FromCivil(2024, 1, 1));
}

// A text that is not a date must not stop the engine from being built. It falls back to the real
// clock and leaves a log line quoting the rejected text.
TEST_F(ClockTest, BadOverrideIsLoggedAndIgnored) {
    engine.reset();
    eng::EngineConfig cfg;
    cfg.nowOverride = "yesterday";
    engine = std::make_unique<eng::Engine>(cfg);
    EXPECT_FALSE(eng::Clock::overridden());
    EXPECT_TRUE(log.ContainsPrefix("Ignoring the clock override 'yesterday'"));
}
