// How the profile reads a save record that is not what Save wrote: stored in another form,
// missing members, members of the wrong kind, values out of range. Whatever it meets, the
// player's progress is loaded where it can be and never replaced without a kept copy.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "profile/ProfileFixture.h"
#include "support/PowerUpRows.h"

using testing_support::kParachute;
using testing_support::kTurtle;

using namespace eng;

namespace {

// A level-50 player with 12,345 gems, member by member as Save writes them.
const std::vector<std::pair<std::string, std::string>> kMembers = {
    {"rewardAdTimeDate_SR", R"("3/7/2025 9:05:00 PM")"},
    {"lastPlayTimeDate_SR", R"("3/8/2025 10:00:00 AM")"},
    {"playerLevel_SR", "50"},
    {"qualityLevel_SR", "2"},
    {"totalArmour_SR", "0.5"},
    {"totalParachuteCount_SR", "3"},
    {"totalTurtleCount_SR", "4"},
    {"totalGemCount_SR", "12345"},
    {"totalFuelCount_SR", "7"},
    {"carIndex_SR", "2"},
    {"catagoryID_SR", "1"},
    {"masterVolume_SR", "0.25"},
    {"isVibration_SR", "false"},
    {"isTiltControl_SR", "true"},
    {"unlockChecks_SR", R"({"1":2})"},
};

// The record with one member given another value, or left out when `value` is empty.
std::string RecordWith(const std::string& member = "", const std::string& value = "-") {
    // With the defaults no name matches, so the full record comes out; the "-" merely keeps value
    // from being empty. A value is pasted in as raw JSON, so a text must bring its own quotes.
    std::string text = "{";
    for (const auto& [name, v] : kMembers) {
        if (name == member && value.empty()) continue;
        // Testing the length rather than the loop position keeps the commas right when the first
        // member is the one left out.
        if (text.size() > 1) text += ",";
        text += "\"" + name + "\":" + (name == member ? value : v);
    }
    return text + "}";
}

// The usual path of a test: empty the store with Fresh, plant a record, create the profile, run
// one frame so that it has loaded, then check its fields and the warnings. Save follows where the
// kept copy or the written text matters.
class ProfileRecordTest : public testing_support::ProfileTest {
protected:
    std::string file() const { return dir / PrefsStore::kFileName; }

    // Runs SQL on the store beside the engine, as another tool would.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper and not from the calling test, which goes on
        // with the row unchanged.
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // The type, SQLite storage class and value bytes of a row.
    std::string RowAsStored(const std::string& key) {
        // The three parts are joined with bars, so one string comparison covers tag, storage class
        // and bytes. A store that cannot be opened gives "?" and a missing row "(none)", so the
        // two are told apart.
        sqlite3* db = nullptr;
        if (sqlite3_open(file().c_str(), &db) != SQLITE_OK) return "?";
        sqlite3_stmt* st = nullptr;
        // typeof looks at the value before the cast, so it still reports the class as stored; the
        // cast then hands over the bytes of a text, number or blob alike.
        sqlite3_prepare_v2(db, "SELECT type, typeof(value), CAST(value AS BLOB) FROM prefs WHERE key = ?1", -1, &st,
                           nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string out = "(none)";
        if (sqlite3_step(st) == SQLITE_ROW) {
            auto text = [&](int c) {
                // SQLite gives a null pointer for NULL and for an empty blob, hence the empty
                // string. The bytes are copied by their count, so zeros inside survive, and before
                // the statement is finalized, which ends the pointer's life.
                const void* p = sqlite3_column_blob(st, c);
                return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(sqlite3_column_bytes(st, c)))
                         : std::string();
            };
            out = text(0) + "|" + text(1) + "|" + text(2);
        }
        // The statement goes first: sqlite3_close refuses a connection that still has one open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
    // A new process on an empty store.
    void Fresh() {
        // Deleting the listed keys also removes kept copies, so a case starts again at the
        // unnumbered ".unreadable" name. The log is cleared last so that nothing from the restart
        // or the deletions is counted.
        Restart();
        for (const PrefEntry& e : Prefs::List()) Prefs::DeleteKey(e.key);
        log.Clear();
    }
    int Warnings() const { return log.CountLevel(LogLevel::Warning); }
    // Counts entries, not matches within one entry. It is a substring search, so a warning about
    // "QuarvelStudio.kvq.unreadable" also counts for "QuarvelStudio.kvq"; the plain key is
    // therefore checked before Save.
    int WarningsNaming(const std::string& part) const {
        int n = 0;
        for (const LogEntry& e : log.entries())
            if (e.level == LogLevel::Warning && e.text.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ProfileRecordTest, ARecordNotStoredAsTextIsKeptAsideAndNeverOverwritten) {
    const struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"the value as a blob", "UPDATE prefs SET value = CAST(value AS BLOB) WHERE key = 'QuarvelStudio.kvq'"},
        {"tagged int", "UPDATE prefs SET type = 'int' WHERE key = 'QuarvelStudio.kvq'"},
        {"tagged json", "UPDATE prefs SET type = 'json' WHERE key = 'QuarvelStudio.kvq'"},
        {"a number in an int row", "UPDATE prefs SET type = 'int', value = 12345 WHERE key = 'QuarvelStudio.kvq'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The record is written whole and valid first, then Sql alters its row; in the first three
        // cases just the way it is stored stands between the profile and a level-50 player. The
        // snapshot is taken before the profile exists, to compare with the copy later.
        Prefs::SetString("QuarvelStudio.kvq", RecordWith());
        Sql(c.sql);
        const std::string stored = RowAsStored("QuarvelStudio.kvq");
        log.Clear();

        comunication* p = MakeProfile();
        Frames(1);
        EXPECT_EQ(log.Count("no data file found yet!"), 0);
        EXPECT_EQ(WarningsNaming("QuarvelStudio.kvq"), 1);
        EXPECT_EQ(p->playerLevel, 1);  // the configured values, not a half-read record
        EXPECT_EQ(p->totalGemCount, 100);

        // 200 differs from the configured 100 and from the 12345 first written, so the last check
        // can tell that the value came from this save.
        p->totalGemCount = 200;
        p->Save();
        EXPECT_EQ(RowAsStored("QuarvelStudio.kvq.unreadable"), stored) << "kept exactly as it was stored";
        EXPECT_EQ(WarningsNaming("QuarvelStudio.kvq.unreadable"), 1);
        // By now the main key holds what the first Save wrote, a readable record, so there is
        // nothing more to put aside.
        p->Save();
        EXPECT_EQ(RowAsStored("QuarvelStudio.kvq.unreadable"), stored);
        EXPECT_EQ(RowAsStored("QuarvelStudio.kvq.unreadable-2"), "(none)") << "one copy per record";

        Restart();
        comunication* q = MakeProfile();
        Frames(1);
        EXPECT_EQ(q->totalGemCount, 200);  // the new record reads
    }
}

TEST_F(ProfileRecordTest, EveryUnreadableRecordGetsItsOwnKeptCopy) {
    // One is cut off in the middle, one is valid JSON but an array instead of an object, and one
    // is no JSON.
    const std::vector<std::string> bad = {"{\"playerLevel_SR\":9,", "[1,2,3]", "not json at all"};
    for (const std::string& text : bad) {
        // Restart and not Fresh: the copies must pile up in one store, where a later one has to
        // find the earlier names taken.
        Restart();
        Prefs::SetString("QuarvelStudio.kvq", text);
        comunication* p = MakeProfile();
        Frames(1);
        p->Save();
    }
    // Checked after the last round, so an earlier copy overwritten by a later one would show. The
    // first copy has no number and the second is -2.
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq.unreadable"), bad[0]);
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq.unreadable-2"), bad[1]);
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq.unreadable-3"), bad[2]);
    EXPECT_FALSE(Prefs::HasKey("QuarvelStudio.kvq.unreadable-4"));
}

TEST_F(ProfileRecordTest, AMemberOfTheWrongKindKeepsItsValueAndTheRestLoads) {
    // Each case breaks one member of a level-50 record; the profile is configured as level 1,
    // 100 gems, 11 fuel, volume 1, vibration on.
    const struct {
        const char* member;
        std::string bad;
        // Tells whether the member still has its configured value. For isVibration that is true,
        // which a 1 taken as a flag would give as well, so there the warning count below is what
        // shows that the 1 was turned down.
        std::function<bool(const comunication&)> kept;
    } cases[] = {
        {"unlockChecks_SR", R"({"x":1})", [](const comunication& p) { return p.unlockChecks.empty(); }},
        {"unlockChecks_SR", R"([1,2])", [](const comunication& p) { return p.unlockChecks.empty(); }},
        {"totalGemCount_SR", R"("lots")", [](const comunication& p) { return p.totalGemCount == 100; }},
        {"isVibration_SR", "1", [](const comunication& p) { return p.isVibration; }},
        {"masterVolume_SR", R"("loud")", [](const comunication& p) { return p.MasterVolume == 1.f; }},
        {"masterVolume_SR", "1e300", [](const comunication& p) { return p.MasterVolume == 1.f; }},
        {"lastPlayTimeDate_SR", "20250307", [](const comunication& p) { return p.lastPlayTimeDate == "1/1/2024 12:00:00 AM"; }},
        // A text, but one no date can be: the garage would echo all ten megabytes of it.
        {"lastPlayTimeDate_SR", "\"" + std::string(10'000'000, '7') + "\"",
         [](const comunication& p) { return p.lastPlayTimeDate == "1/1/2024 12:00:00 AM"; }},
        {"rewardAdTimeDate_SR", "\"" + std::string(65, '1') + "\"",
         [](const comunication& p) { return p.rewardAdTimeDate == "1/1/2024 12:00:00 AM"; }},
        {"playerLevel_SR", "null", [](const comunication& p) { return p.playerLevel == 1; }},
        {"totalFuelCount_SR", "{}", [](const comunication& p) { return p.totalFuelCount == 11; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + Log::Quote(c.bad));
        Fresh();
        const std::string text = RecordWith(c.member, c.bad);
        Prefs::SetString("QuarvelStudio.kvq", text);

        comunication* p = MakeProfile();
        Frames(1);
        EXPECT_TRUE(c.kept(*p));
        EXPECT_EQ(Warnings(), 1);
        EXPECT_EQ(WarningsNaming(std::string("'") + c.member + "'"), 1);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
        // The ten-million-character date must not reach the log whole; a warning may quote just a
        // part of it.
        for (const LogEntry& e : log.entries()) EXPECT_LT(e.text.size(), 1000u);
        // Everything else is the player's.
        if (std::string(c.member) != "playerLevel_SR") EXPECT_EQ(p->playerLevel, 50);
        // The broken member is left out of these checks; the turtle count and tilt need no such
        // guard, as no case breaks them.
        if (std::string(c.member) != "totalGemCount_SR") EXPECT_EQ(p->totalGemCount, 12345);
        EXPECT_EQ(p->powerUpCounts[kTurtle], 4);
        EXPECT_TRUE(p->isTiltControl);
        if (std::string(c.member) != "rewardAdTimeDate_SR") EXPECT_EQ(p->rewardAdTimeDate, "3/7/2025 9:05:00 PM");

        // The text as it was is kept before the first save replaces it.
        p->Save();
        // A record that loaded in part is kept aside too, because Save writes the configured value
        // where the bad member stood and its text would be gone.
        EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq.unreadable"), text);
    }
}

// What another writer may add to a record costs the player nothing: a member given twice reads
// its last value with a warning, and a member nested past any depth the record has is read past.
TEST_F(ProfileRecordTest, ADuplicateOrADeeplyNestedExtraMemberLeavesThePlayersRecord) {
    const struct {
        const char* what;
        // RecordWith() without its closing brace takes one more member at the end: the duplicate
        // then follows the original 12345, and the other case adds 65 nested arrays.
        std::string text;
        int warnings;
    } cases[] = {
        {"a duplicate", RecordWith().substr(0, RecordWith().size() - 1) + ",\"totalGemCount_SR\":777}", 1},
        {"a deep extra member", RecordWith().substr(0, RecordWith().size() - 1) + ",\"future\":" + std::string(65, '[') +
                                    std::string(65, ']') + "}", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Prefs::SetString("QuarvelStudio.kvq", c.text);
        comunication* p = MakeProfile();
        Frames(1);
        EXPECT_EQ(p->playerLevel, 50) << "not a new player";
        // The later of the two values wins, 777 over 12345; the unknown member changes nothing
        // and, by the count below, draws no warning.
        EXPECT_EQ(p->totalGemCount, std::string(c.what) == "a duplicate" ? 777 : 12345);
        EXPECT_EQ(Warnings(), c.warnings);
        EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
    }
}

TEST_F(ProfileRecordTest, AMissingMemberKeepsTheConfiguredValue) {
    const struct {
        const char* member;
        std::function<bool(const comunication&)> kept;
    } cases[] = {
        {"playerLevel_SR", [](const comunication& p) { return p.playerLevel == 1; }},
        {"totalGemCount_SR", [](const comunication& p) { return p.totalGemCount == 100; }},
        {"totalFuelCount_SR", [](const comunication& p) { return p.totalFuelCount == 11; }},
        {"qualityLevel_SR", [](const comunication& p) { return p.qualityLevel == 1; }},
        {"masterVolume_SR", [](const comunication& p) { return p.MasterVolume == 1.f; }},
        {"isVibration_SR", [](const comunication& p) { return p.isVibration; }},
        {"lastPlayTimeDate_SR", [](const comunication& p) { return p.lastPlayTimeDate == "1/1/2024 12:00:00 AM"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        Fresh();
        Prefs::SetString("QuarvelStudio.kvq", RecordWith(c.member, ""));

        comunication* p = MakeProfile();
        Frames(1);
        EXPECT_TRUE(c.kept(*p));
        // Unlike a member of the wrong kind, an absent one is passed over in silence.
        EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
        if (std::string(c.member) != "totalGemCount_SR") EXPECT_EQ(p->totalGemCount, 12345);
        if (std::string(c.member) != "playerLevel_SR") EXPECT_EQ(p->playerLevel, 50);
    }
}

TEST_F(ProfileRecordTest, ValuesOutOfRangeAreClampedWithOneWarningEach) {
    const struct {
        const char* member;
        const char* value;
        // Counts stop at 0, the level at 1, quality at 0 and 2, the volume at 0 and 1: 99 loads as
        // quality 2. A volume of 3e38 still fits a float and is clamped, whereas 1e300, in the
        // wrong-kind test, does not fit.
        std::function<bool(const comunication&)> loaded;
    } cases[] = {
        {"totalGemCount_SR", "-5", [](const comunication& p) { return p.totalGemCount == 0; }},
        {"totalFuelCount_SR", "-1", [](const comunication& p) { return p.totalFuelCount == 0; }},
        {"totalParachuteCount_SR", "-2147483648", [](const comunication& p) { return p.powerUpCounts[kParachute] == 0; }},
        {"totalTurtleCount_SR", "-3", [](const comunication& p) { return p.powerUpCounts[kTurtle] == 0; }},
        {"playerLevel_SR", "-3", [](const comunication& p) { return p.playerLevel == 1; }},
        {"playerLevel_SR", "0", [](const comunication& p) { return p.playerLevel == 1; }},
        {"qualityLevel_SR", "99", [](const comunication& p) { return p.qualityLevel == 2; }},
        {"qualityLevel_SR", "-1", [](const comunication& p) { return p.qualityLevel == 0; }},
        {"masterVolume_SR", "3e38", [](const comunication& p) { return p.MasterVolume == 1.f; }},
        {"masterVolume_SR", "-5", [](const comunication& p) { return p.MasterVolume == 0.f; }},
        // Beyond 32 bits (another writer kept it in 64): the nearest int, not the configured 100.
        {"totalGemCount_SR", "99999999999", [](const comunication& p) { return p.totalGemCount == 2147483647; }},
        {"totalGemCount_SR", "1e12", [](const comunication& p) { return p.totalGemCount == 2147483647; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        Fresh();
        Prefs::SetString("QuarvelStudio.kvq", RecordWith(c.member, c.value));

        comunication* p = MakeProfile();
        Frames(1);
        EXPECT_TRUE(c.loaded(*p));
        EXPECT_EQ(Warnings(), 1);
        EXPECT_EQ(WarningsNaming(c.member), 1);
        if (std::string(c.member) != "totalGemCount_SR") EXPECT_EQ(p->totalGemCount, 12345);
    }
    // A record inside every range loads without a word.
    Fresh();
    Prefs::SetString("QuarvelStudio.kvq", RecordWith());
    comunication* p = MakeProfile();
    Frames(1);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
    EXPECT_EQ(p->playerLevel, 50);
    EXPECT_EQ(p->qualityLevel, 2);
    EXPECT_EQ(p->MasterVolume, 0.25f);
}

// Every power-up of the table keeps its count under its own row's member: saved there, loaded
// back into that row and no other, and a count below zero loads as none, saying so.
TEST_F(ProfileRecordTest, EachPowerUpsCountIsKeptUnderItsOwnRowsMember) {
    for (std::size_t id = 0; id < kPowerUpCount; ++id) {
        const PowerUp& row = kPowerUps[id];
        SCOPED_TRACE(row.savedAs);
        Fresh();
        comunication* p = MakeProfile();
        Frames(1);
        // Each row gets a count of its own, 10 for row 0 and 11 for row 1, with 7 for the row
        // under test, so two rows swapped in saving or loading would not compare equal.
        for (std::size_t r = 0; r < kPowerUpCount; ++r) p->powerUpCounts[r] = static_cast<int>(10 + r);
        p->powerUpCounts[id] = 7;
        ASSERT_TRUE(p->Save().ok());
        const std::string text = Prefs::GetString("QuarvelStudio.kvq");
        for (std::size_t r = 0; r < kPowerUpCount; ++r)
            EXPECT_NE(text.find("\"" + std::string(kPowerUps[r].savedAs) + "\":" + std::to_string(p->powerUpCounts[r])),
                      std::string::npos)
                << text;
        const auto saved = p->powerUpCounts;

        Restart();
        comunication* q = MakeProfile();
        Frames(1);
        EXPECT_EQ(q->powerUpCounts, saved);

        std::string below = text;
        // The count under test is 7, so this finds its member in the saved text and turns it into
        // -4; the loop above has checked that the member is there.
        const std::string member = "\"" + std::string(row.savedAs) + "\":7";
        below.replace(below.find(member), member.size(), "\"" + std::string(row.savedAs) + "\":-4");
        Fresh();
        Prefs::SetString("QuarvelStudio.kvq", below);
        comunication* r = MakeProfile();
        Frames(1);
        EXPECT_EQ(r->powerUpCounts[id], 0);
        for (std::size_t other = 0; other < kPowerUpCount; ++other)
            if (other != id) EXPECT_EQ(r->powerUpCounts[other], saved[other]);
        EXPECT_EQ(Warnings(), 1);
        EXPECT_EQ(WarningsNaming(row.savedAs), 1);
    }
}

TEST_F(ProfileRecordTest, AHugeUnreadableRecordIsQuotedInPartInTheLog) {
    // The closing quote and brace are missing, so the text cannot be parsed, and its length would
    // swamp the log if it were quoted whole.
    Prefs::SetString("QuarvelStudio.kvq", "{\"playerLevel_SR\":\"" + std::string(10'000'000, 'A'));
    MakeProfile();
    Frames(1);
    // A record unreadable as a whole is an error here, where a single bad member is a warning. The
    // ASSERT also makes sure the loop below has an entry to measure.
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    for (const LogEntry& e : log.entries()) EXPECT_LT(e.text.size(), 1000u) << e.text.substr(0, 1000);
}

}  // namespace

namespace {

// The text Save writes, member for member and byte for byte, for a table of players: stored
// records written by earlier builds must keep reading, and other tools may compare them.
TEST_F(ProfileRecordTest, SaveWritesTheRecordInItsOwnOrderAndForm) {
    struct Case {
        const char* what;
        std::function<void(comunication&)> set;
        // Members come in alphabetical order without spaces, unlike kMembers, and the whole text
        // is compared, so a reordered member or another number format fails.
        const char* text;
    };
    const Case cases[] = {
        {"a new player", [](comunication&) {}, R"({"carIndex_SR":0,"catagoryID_SR":0,"isTiltControl_SR":false,"isVibration_SR":true,"lastPlayTimeDate_SR":"1/1/2024 12:00:00 AM","masterVolume_SR":1.0,"playerLevel_SR":1,"qualityLevel_SR":1,"rewardAdTimeDate_SR":"1/1/2024 12:00:00 AM","totalArmour_SR":0.0,"totalFuelCount_SR":11,"totalGemCount_SR":100,"totalParachuteCount_SR":0,"totalTurtleCount_SR":0,"unlockChecks_SR":{}})"},
        {"a level-50 player",
         [](comunication& p) {
             p.playerLevel = 50;
             p.qualityLevel = 2;
             p.totalArmour = 0.5f;
             p.powerUpCounts[kParachute] = 3;
             p.powerUpCounts[kTurtle] = 4;
             p.totalGemCount = 12345;
             p.totalFuelCount = 7;
             p.carID = 2;
             p.catID = 1;
             p.MasterVolume = 0.25f;
             p.isVibration = false;
             p.isTiltControl = true;
             // JSON keys are text, so the numbers 1 and 33 come out as "1" and "33".
             p.unlockChecks = {{1, 2}, {33, 1}};
             p.lastPlayTimeDate = "3/8/2025 10:00:00 AM";
             p.rewardAdTimeDate = "3/7/2025 9:05:00 PM";
         },
         R"({"carIndex_SR":2,"catagoryID_SR":1,"isTiltControl_SR":true,"isVibration_SR":false,"lastPlayTimeDate_SR":"3/8/2025 10:00:00 AM","masterVolume_SR":0.25,"playerLevel_SR":50,"qualityLevel_SR":2,"rewardAdTimeDate_SR":"3/7/2025 9:05:00 PM","totalArmour_SR":0.5,"totalFuelCount_SR":7,"totalGemCount_SR":12345,"totalParachuteCount_SR":3,"totalTurtleCount_SR":4,"unlockChecks_SR":{"1":2,"33":1}})"},
        {"the largest counts and a text that needs escaping",
         [](comunication& p) {
             p.totalGemCount = 2147483647;
             p.totalFuelCount = 2147483647;
             // Floats are written in the fewest digits that read back as the same float: 0.1f
             // gives 0.1 and 1/3 gives 0.33333334, while a whole value keeps its point, as in 1.0.
             p.MasterVolume = 0.1f;
             p.totalArmour = 1.f / 3.f;
             // Quotes, tab and newline come out as backslash escapes; the expected text is a raw
             // string, so its backslashes are literally in the record.
             p.lastPlayTimeDate = "a \"quoted\"\ttext\n";
         },
         R"({"carIndex_SR":0,"catagoryID_SR":0,"isTiltControl_SR":false,"isVibration_SR":true,"lastPlayTimeDate_SR":"a \"quoted\"\ttext\n","masterVolume_SR":0.1,"playerLevel_SR":1,"qualityLevel_SR":1,"rewardAdTimeDate_SR":"1/1/2024 12:00:00 AM","totalArmour_SR":0.33333334,"totalFuelCount_SR":2147483647,"totalGemCount_SR":2147483647,"totalParachuteCount_SR":0,"totalTurtleCount_SR":0,"unlockChecks_SR":{}})"},
    };
    for (const Case& c : cases) {
        Fresh();
        comunication* p = MakeProfile();
        Frames(1);
        // Set after the first frame, when the profile has done its loading, so that loading cannot
        // put other values over these.
        c.set(*p);
        ASSERT_TRUE(p->Save().ok()) << c.what;
        EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq"), c.text) << c.what;
    }
}

}  // namespace
