/*
 * Exercises the JSON reader and writer for records through one small record type that has a member
 * of each kind tested. Text goes in through FromJson, which accepts or rejects the record as a
 * whole, or FromJsonByMember, which can load the good members and list the problems. Tests that
 * expect warnings hold a LogCapture and turn stderr output off around the calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/json/JsonRecord.h"
#include "platform/log/Log.h"

using namespace eng;

namespace {

// The defaults double as markers: a member that was not read still shows its value from here,
// which is how the tests tell untouched from assigned.
struct Sample : JsonRecord {
    std::string when = "3/7/2025 9:05:00 PM";
    int level = 1;
    float volume = 0.5f;
    bool vibration = true;
    std::map<int, int> unlocks;
    // The one list of members serves both writing and reading, so a name given here is the key in
    // the text both ways.
    void Describe(RecordFields& f) override {
        f.Field("when_SR", when);
        f.Field("level_SR", level);
        f.Field("volume_SR", volume);
        f.Field("vibration_SR", vibration);
        f.Field("unlocks_SR", unlocks);
    }
    // volume is compared exactly, so a round trip must give back the same float and not a near
    // one.
    bool operator==(const Sample& o) const {
        return when == o.when && level == o.level && volume == o.volume && vibration == o.vibration &&
               unlocks == o.unlocks;
    }
};

TEST(JsonRecord, WritesOneLineObjectAndReadsItBack) {
    Sample s;
    s.when = "line\nbreak \"quoted\" \xc3\xa9";
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    s.level = -2147483647 - 1;
    s.volume = 0.1f;
    s.vibration = false;
    s.unlocks = {{3, 7}, {-1, 2147483647}};
    std::string text = Json::ToJson(s);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Members come out sorted by name, not in the order of Describe. Integer map keys become
    // strings, 0.1f is written in its short form, and the UTF-8 bytes stay as they are while the
    // newline and quotes are escaped.
    EXPECT_EQ(text,
              "{\"level_SR\":-2147483648,\"unlocks_SR\":{\"-1\":2147483647,\"3\":7},\"vibration_SR\":false,"
              "\"volume_SR\":0.1,\"when_SR\":\"line\\nbreak \\\"quoted\\\" \xc3\xa9\"}");
    Sample back;
    std::string error;
    ASSERT_TRUE(Json::FromJson(text, back, error)) << error;
    EXPECT_EQ(back, s);
}

TEST(JsonRecord, MissingMembersKeepTheirValues) {
    Sample s;
    s.level = 9;
    std::string error;
    // The integer 1 is accepted for a float member, and an unknown member is skipped along with
    // everything nested in it.
    ASSERT_TRUE(Json::FromJson(R"({"volume_SR": 1, "unknown": [1, 2, {"x": null}]})", s, error)) << error;
    EXPECT_EQ(s.level, 9);
    EXPECT_EQ(s.volume, 1.f);
    EXPECT_EQ(s.when, "3/7/2025 9:05:00 PM");
    ASSERT_TRUE(Json::FromJson("{}", s, error));
    ASSERT_TRUE(Json::FromJson(R"({"level_SR": 4.0})", s, error)) << "a whole number written as a float";
    EXPECT_EQ(s.level, 4);
}

TEST(JsonRecord, MalformedTextIsReportedAndAssignsNothing) {
    const std::string deep(100000, '[');
    // A member the record reads, nested too deep to be one of its kinds.
    const std::string nested = "{\"unlocks_SR\": {\"1\": " + std::string(70, '[') + "1" + std::string(70, ']') + "}}";
    // The entries cover text whose top value is not an object, broken syntax, and members of the
    // wrong kind or range. For example, 1e39 is well-formed JSON but lies above the largest float,
    // about 3.4e38.
    const char* bad[] = {
        "",
        "   ",
        "null",
        "[]",
        "\"text\"",
        "42",
        "{",
        "{\"level_SR\": 3",
        "{\"level_SR\": 3,}",
        "{level_SR: 3}",
        "{'level_SR': 3}",
        "{\"level_SR\": 3} trailing",
        "{\"level_SR\": 3}{}",
        "{\"level_SR\": \"3\"}",
        "{\"level_SR\": 3.5}",
        "{\"level_SR\": 1e400}",
        "{\"level_SR\": null}",
        "{\"volume_SR\": \"0.5\"}",
        "{\"volume_SR\": 1e39}",
        "{\"volume_SR\": NaN}",
        "{\"vibration_SR\": 1}",
        "{\"vibration_SR\": \"true\"}",
        "{\"when_SR\": 5}",
        "{\"when_SR\": \"\xff\xfe\"}",
        "{\"when_SR\": \"unterminated}",
        "{\"when_SR\": \"bad escape \\q\"}",
        "{\"unlocks_SR\": [[1, 2]]}",
        "{\"unlocks_SR\": {\"one\": 2}}",
        "{\"unlocks_SR\": {\"1\": \"2\"}}",
        "{\"unlocks_SR\": {\"99999999999\": 2}}",
        nested.c_str(),
        deep.c_str(),
    };
    for (const char* text : bad) {
        Sample s;
        s.unlocks = {{1, 1}};
        // Valid members before the bad one must not be assigned either.
        std::string withGood = std::string(text);
        // Splices two good members in after the opening brace: {"level_SR": 3.5} becomes
        // {"level_SR": 77, "when_SR": "changed", "level_SR": 3.5}. Texts that do not start with a
        // member, such as null, are simply tried twice.
        if (withGood.starts_with("{\"") && withGood.size() > 2)
            withGood = "{\"level_SR\": 77, \"when_SR\": \"changed\", " + withGood.substr(1);
        for (const std::string& input : {std::string(text), withGood}) {
            Sample before = s;
            std::string error;
            // Messages show just the first 80 bytes, since one input is 100000 brackets long.
            EXPECT_FALSE(Json::FromJson(input, s, error)) << input.substr(0, 80);
            EXPECT_FALSE(error.empty()) << input.substr(0, 80);
            EXPECT_EQ(s, before) << input.substr(0, 80);
        }
    }
    // The parser's own account of the fault reaches the log line.
    std::string where;
    Sample unchanged;
    EXPECT_FALSE(Json::FromJson("{\"level_SR\": 3,}", unchanged, where));
    // Column 16 is the closing brace: the comma before it is the fifteenth character, and a member
    // name was expected after it.
    EXPECT_NE(where.find("line 1, column 16"), std::string::npos) << where;
    // The length is passed because a plain C string would end at the NUL. The object is 15
    // characters, so the NUL is the sixteenth and counts as trailing text.
    std::string withNul("{\"level_SR\": 3}\0", 16);
    Sample s;
    std::string error;
    EXPECT_FALSE(Json::FromJson(withNul, s, error));
    EXPECT_EQ(s.level, 1);
}

// A whole number beyond 32 bits (another writer kept the count in 64) reads as the nearest int,
// with a warning, instead of costing the member; a key beyond the range still names no car.
TEST(JsonRecord, AWholeNumberBeyond32BitsIsClampedIntoRange) {
    struct Case {
        const char* text;
        int level;
        std::map<int, int> unlocks;
        bool warned;
    };
    // 2147483648 is one past the largest int and is clamped with a warning, while 2147483647 fits
    // and gives none. Members absent from a text keep their starting values, hence level 1 in the
    // last case and {1, 1} in the others.
    const Case cases[] = {
        {R"({"level_SR": 99999999999})", 2147483647, {{1, 1}}, true},
        {R"({"level_SR": 2147483648})", 2147483647, {{1, 1}}, true},
        {R"({"level_SR": -2147483649})", -2147483647 - 1, {{1, 1}}, true},
        {R"({"level_SR": 18446744073709551615})", 2147483647, {{1, 1}}, true},
        {R"({"level_SR": 1e30})", 2147483647, {{1, 1}}, true},
        {R"({"level_SR": 2147483647})", 2147483647, {{1, 1}}, false},
        {R"({"unlocks_SR": {"3": 99999999999}})", 1, {{3, 2147483647}}, true},
    };
    for (const Case& c : cases) {
        for (bool byMember : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.text << (byMember ? " by member" : ""));
            LogCapture log;
            Log::SetStderr(false);
            Sample s;
            s.unlocks = {{1, 1}};
            std::string error;
            std::vector<std::string> problems;
            const bool ok = byMember ? Json::FromJsonByMember(c.text, s, problems, error) : Json::FromJson(c.text, s, error);
            // Restored before the assertion, which leaves the test at once on failure and would
            // otherwise keep stderr output off.
            Log::SetStderr(true);
            ASSERT_TRUE(ok) << error;
            // A clamped number counts as read, so it shows up as a warning in the log and not as a
            // problem.
            EXPECT_TRUE(problems.empty());
            EXPECT_EQ(s.level, c.level);
            EXPECT_EQ(s.unlocks, c.unlocks);
            EXPECT_EQ(log.CountLevel(LogLevel::Warning), c.warned ? 1 : 0);
        }
    }
    Sample s;
    std::string error;
    EXPECT_FALSE(Json::FromJson(R"({"unlocks_SR": {"99999999999": 2}})", s, error));
}

// A member given twice: the last one is read, as most readers of JSON do, and one warning names
// every member given more than once.
TEST(JsonRecord, AMemberGivenTwiceReadsTheLastOneAndSaysSo) {
    LogCapture log;
    Log::SetStderr(false);
    Sample s;
    std::string error;
    ASSERT_TRUE(Json::FromJson(R"({"level_SR": 3, "when_SR": "a", "level_SR": 9, "level_SR": 12, "when_SR": "b",)"
                               R"( "unlocks_SR": {"1": 1, "1": 2}})",
                               s, error))
        << error;
    Log::SetStderr(true);
    EXPECT_EQ(s.level, 12);
    EXPECT_EQ(s.when, "b");
    EXPECT_EQ(s.unlocks, (std::map<int, int>{{1, 2}}));
    // Five surplus members across three names still give a single warning, and level_SR is named
    // once although it occurs three times. The key inside the map is covered by the same message.
    ASSERT_EQ(log.CountLevel(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("JSON record: 'level_SR', 'when_SR', '1' are given more than once; the last of each is read"));
}

// Nesting deeper than any record has, inside a member the record does not read, costs the record
// nothing; inside one it reads, that member alone is of the wrong kind.
TEST(JsonRecord, DeepNestingInAnUnknownMemberLeavesTheRestReadable) {
    for (int depth : {64, 65, 200, 100000}) {
        SCOPED_TRACE(depth);
        const std::string deep = std::string(depth, '[') + "{\"x\": 1}" + std::string(depth, ']');
        Sample s;
        std::string error;
        ASSERT_TRUE(Json::FromJson(R"({"level_SR": 9, "extra": )" + deep + R"(, "when_SR": "later"})", s, error)) << error;
        EXPECT_EQ(s.level, 9);
        EXPECT_EQ(s.when, "later");

        Sample m;
        std::vector<std::string> problems;
        // Reading by member succeeds here with one problem listed and level still loaded, whereas
        // FromJson rejects a whole record for the same kind of fault.
        ASSERT_TRUE(Json::FromJsonByMember(R"({"level_SR": 9, "unlocks_SR": {"1": )" + deep + "}}", m, problems, error));
        EXPECT_EQ(m.level, 9);
        EXPECT_EQ(problems.size(), 1u);
    }
}

TEST(JsonRecord, NonFiniteFloatIsWrittenAsZeroSoTheRecordStillLoads) {
    LogCapture log;
    Log::SetStderr(false);
    Sample s;
    s.volume = std::nanf("");
    std::string text = Json::ToJson(s);
    Log::SetStderr(true);
    Sample back;
    // Starts away from zero so that the 0 checked below must have come from the text, not from a
    // member left out.
    back.volume = 0.7f;
    std::string error;
    ASSERT_TRUE(Json::FromJson(text, back, error)) << error;
    EXPECT_EQ(back.volume, 0.f);
    EXPECT_TRUE(log.ContainsPrefix("JSON record: member 'volume_SR' is not a finite number"));
}

TEST(JsonRecord, MapAndStringWriters) {
    EXPECT_EQ(Json::MapToJson({}), "{}");
    // Keys are written in sorted order, and the quote inside x"y is escaped.
    EXPECT_EQ(Json::MapToJson({{"b", "2"}, {"a", "x\"y"}}), "{\"a\":\"x\\\"y\",\"b\":\"2\"}");
    EXPECT_EQ(Json::StringToJson("tab\there"), "\"tab\\there\"");
    EXPECT_EQ(Json::StringToJson(""), "\"\"");
    // Invalid UTF-8 is replaced, never thrown.
    EXPECT_EQ(Json::StringToJson("a\xff"), "\"a\xef\xbf\xbd\"");
}

}  // namespace
