/*
 * Runs the preference store through engine restarts and checks what is still there afterwards, in
 * the file as well as through the getters. Each test points an engine at a temporary directory,
 * writes through the static Prefs calls, then rebuilds the engine so that the next reads come from
 * a freshly opened store. Several tests close the engine, damage or alter the file behind its
 * back, and expect the next start to set it aside under a timestamped name and go on empty. Others
 * open a second SQLite connection beside the engine, or use PrefsStore directly for read-only
 * access.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// The fixture holds one temporary directory per test, so a file left by one Restart is what the
// next one opens.
class PrefsTest : public testing_support::EngineTest {
protected:
    // The old engine is destroyed before the new one is built, so two engines do not hold the same
    // file at once. The fixed clock makes names predictable: 2025-03-07T21:05:00Z becomes the
    // suffix corrupt-20250307T210500Z that later tests look for.
    void Restart(const std::string& dataDir, const std::string& now = "2025-03-07T21:05:00Z") {
        engine.reset();
        EngineConfig cfg;
        cfg.dataDir = dataDir;
        cfg.nowOverride = now;
        engine = std::make_unique<Engine>(cfg);
    }
    std::string file() const { return dir / PrefsStore::kFileName; }
    testing_support::TempDir dir;
};

// Five sets on four keys must leave four rows, listed in key order: empty, gems, record, volume.
TEST_F(PrefsTest, ValuesSurviveClosingAndReopeningTheFile) {
    Restart(dir.path());
    Prefs::SetInt("gems", 1200);
    Prefs::SetFloat("volume", 0.35f);
    // The quote, semicolon and newline would break a statement that pasted the value into its SQL,
    // so getting the text back unchanged shows it is handled as data.
    Prefs::SetString("record", "{\"a\":1}\n'; DROP TABLE prefs; --");
    Prefs::SetString("empty", "");
    Prefs::SetInt("gems", 1201);  // replaces, never duplicates
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems"), 1201);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.35f);
    EXPECT_EQ(Prefs::GetString("record"), "{\"a\":1}\n'; DROP TABLE prefs; --");
    EXPECT_TRUE(Prefs::HasKey("empty"));
    // The default "x" tells a stored empty string from a missing key.
    EXPECT_EQ(Prefs::GetString("empty", "x"), "");
    auto list = Prefs::List();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].key, "empty");
    EXPECT_EQ(list[1].key, "gems");
    EXPECT_EQ(list[1].type, "int");
    EXPECT_EQ(list[1].value, "1201");
    EXPECT_EQ(list[3].key, "volume");
    // The text is the short form of the float. Widened to double, 0.35f would print as about
    // 0.34999999.
    EXPECT_EQ(list[3].value, "0.35");

    Prefs::DeleteKey("gems");
    Restart(dir.path());
    EXPECT_FALSE(Prefs::HasKey("gems"));
    EXPECT_EQ(Prefs::GetInt("gems", -1), -1);
}

TEST_F(PrefsTest, EverySetIsCommittedWhenItReturns) {
    Restart(dir.path());
    Prefs::SetString("car21", "211");
    // Another connection sees the value while the engine still holds the store open.
    sqlite3* db = nullptr;
    // A separate connection sees committed data alone, so finding the row here proves that
    // SetString had already committed.
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = 'car21'", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "string");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)), "211");
    sqlite3_finalize(st);
    // WAL mode is recorded in the database file, so this second connection reports what the engine
    // chose.
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Stored types are matched exactly and not converted: even the string "7" read as an int gives the
// default.
TEST_F(PrefsTest, ReadingAnotherTypeGivesTheDefault) {
    Restart("");
    Prefs::SetInt("i", 5);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "7");
    EXPECT_EQ(Prefs::GetFloat("i", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetString("i", "def"), "def");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "def"), "def");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1.f), -1.f);
    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    // A set of another type replaces the entry and its type.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, EmptyDataDirKeepsAFreshStoreInMemoryPerEngine) {
    Restart("");
    EXPECT_TRUE(engine->Get<PrefsStore>().inMemory());
    Prefs::SetInt("k", 1);
    Restart("");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST_F(PrefsTest, FileIsCreatedReadableByTheOwnerOnly) {
    Restart(dir.path());
    Prefs::SetInt("k", 1);
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // The mask drops the file type bits that stat puts in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (const char* companion : {"-wal", "-shm"}) {
        std::string p = file() + companion;
        // The companions may or may not exist at this moment. Those that do must give nothing to
        // group or others.
        if (::stat(p.c_str(), &st) == 0) {
            EXPECT_EQ(st.st_mode & 0077, 0u) << p;
        }
    }
}

// Covers a file that is not SQLite at all, then a second one under the same clock reading, where
// the plain aside name is already taken.
TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndTheGameStartsEmpty) {
    {
        std::ofstream out(file(), std::ios::binary);
        out << "this is not a database, it is a note the player left here......................";
        out << std::string(4096, 'x');
    }
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems", 3), 3);
    EXPECT_TRUE(Prefs::List().empty());

    std::string aside = file() + ".corrupt-20250307T210500Z";
    EXPECT_TRUE(fs::exists(aside));
    std::ifstream kept(aside);
    std::string first;
    std::getline(kept, first);
    EXPECT_TRUE(first.starts_with("this is not a database")) << "the player's file is kept unchanged";
    ASSERT_EQ(log.CountLevel(LogLevel::Error), 1);
    // The error must be the last thing logged, and must name both the original path and the new
    // one so the player can find the file.
    const std::string& line = log.entries().back().text;
    EXPECT_NE(line.find(file()), std::string::npos) << line;
    EXPECT_NE(line.find(aside), std::string::npos) << line;

    // The new store works and lasts; a second bad file the same second gets its own name.
    Prefs::SetInt("gems", 10);
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems"), 10);
    // The engine has to be closed before the file is overwritten, or its open connection could
    // still write to it.
    engine.reset();
    {
        std::ofstream out(file(), std::ios::binary | std::ios::trunc);
        out << std::string(8192, '\x7f');
    }
    // Companions left from the good store belong to the old contents, and are removed so that the
    // junk file is judged alone. Removing a missing file is not an error here.
    fs::remove(file() + "-wal");
    fs::remove(file() + "-shm");
    Restart(dir.path());
    EXPECT_FALSE(Prefs::HasKey("gems"));
    EXPECT_TRUE(fs::exists(aside + "-2"));
}

TEST_F(PrefsTest, DamagedPagesAreTreatedAsUnreadable) {
    Restart(dir.path());
    // 200 values of 100 bytes make over 20000 bytes, so the file reaches well past the range
    // overwritten below.
    for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    engine.reset();  // checkpoints the WAL into the file
    {
        std::fstream f(file(), std::ios::binary | std::ios::in | std::ios::out);
        // The junk covers bytes 4106 to 7105. The first 4096 bytes, with the database header, stay
        // intact, so a check of the header alone would not notice the damage.
        f.seekp(4096 + 10);
        std::string junk(3000, '\xA5');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    Restart(dir.path());
    EXPECT_FALSE(Prefs::HasKey("key1"));
    EXPECT_TRUE(log.ContainsPrefix("Preferences file " + file() + " is not a readable database"));
}

// Found by fuzzing the store file: a header naming an unknown schema format made the game keep
// the player's preferences in memory only, losing every save of the session.
TEST_F(PrefsTest, AHeaderOfAnUnknownFormatIsTreatedAsUnreadable) {
    Restart(dir.path());
    Prefs::SetInt("gems", 5);
    engine.reset();
    for (const char* companion : {"-wal", "-shm"}) fs::remove(file() + companion);
    {
        // The schema format number, a big-endian word at offset 44 of the header.
        std::fstream f(file(), std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(44);
        // Read big-endian the bytes make 17629688, while SQLite knows schema formats 1 to 4. The
        // cast is needed because 0xf8 does not fit a signed char, and narrowing inside braces does
        // not compile.
        const char format[4] = {0x01, 0x0d, 0x01, static_cast<char>(0xf8)};
        f.write(format, 4);
    }
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems", -1), -1) << "a fresh store";
    EXPECT_TRUE(log.ContainsPrefix("Preferences file " + file() + " is not a readable database"))
        << (log.entries().empty() ? std::string("(nothing logged)") : log.entries().back().text);
    EXPECT_TRUE(fs::exists(file() + ".corrupt-20250307T210500Z")) << "the damaged file is kept";
    Prefs::SetInt("gems", 9);
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems"), 9) << "the new store is on disk";
}

// Found by fuzzing the store file as well: a database whose prefs table has another shape.
TEST_F(PrefsTest, AStoreWhoseTableHasAnotherShapeIsMovedAside) {
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        // This is a sound SQLite database with a prefs table, but it lacks the type and value
        // columns, so nothing but its shape gives it away.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, other TEXT); INSERT INTO prefs VALUES('a','b');",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    std::string original;
    {
        std::ifstream in(file(), std::ios::binary);
        // The bytes are taken before the engine opens the file, for comparison with the copy set
        // aside.
        original.assign(std::istreambuf_iterator<char>(in), {});
    }
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems", -1), -1) << "a fresh store";
    ASSERT_TRUE(fs::exists(file() + ".corrupt-20250307T210500Z")) << "the other file is kept";
    {
        // As it was found: opening it did not switch it to WAL first (found by fuzzing).
        std::ifstream in(file() + ".corrupt-20250307T210500Z", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
    }
    Prefs::SetInt("gems", 4);
    Restart(dir.path());
    EXPECT_EQ(Prefs::GetInt("gems"), 4) << "the new store is on disk";
}

// Group and other bits are cleared and the owner's bits kept as they were, which is why 0444
// becomes 0400 and not 0600.
TEST_F(PrefsTest, AnExistingFileOpenToOthersIsMadeTheOwnersAlone) {
    const struct {
        mode_t before, after;
    } cases[] = {{0644, 0600}, {0666, 0600}, {0604, 0600}, {0640, 0600}, {0444, 0400}, {0600, 0600}};
    for (const auto& c : cases) {
        // The trace shows the mode in decimal: 0644 appears as 420.
        SCOPED_TRACE(std::to_string(c.before));
        Restart(dir.path());
        Prefs::SetInt("k", 1);
        engine.reset();
        ASSERT_EQ(::chmod(file().c_str(), c.before), 0);
        // Drops what the setup logged, so the count below covers this reopening: one Info line if
        // the mode changed, none for 0600.
        log.Clear();
        Restart(dir.path());
        EXPECT_EQ(Prefs::GetInt("k"), 1);
        struct stat st {};
        ASSERT_EQ(::stat(file().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.after);
        EXPECT_EQ(log.CountLevel(LogLevel::Info), c.before == c.after ? 0 : 1);
        // The mode is put back after closing because the next round writes to the same file, and
        // the 0444 case leaves it at 0400.
        engine.reset();
        ::chmod(file().c_str(), 0600);
    }
}

TEST_F(PrefsTest, RowTellsAMissingKeyFromOneStoredInAnotherForm) {
    Restart(dir.path());
    Prefs::SetString("text", "{\"a\":1}");
    Prefs::SetInt("number", 7);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        // The rows are inserted directly to get a string stored as a BLOB and a type named json,
        // which the getters do not return.
        ASSERT_EQ(sqlite3_exec(db,
                               "INSERT INTO prefs VALUES('blob', 'string', CAST('{\"b\":2}' AS BLOB));"
                               "INSERT INTO prefs VALUES('odd', 'json', 'x')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_FALSE(Prefs::Row("missing"));
    EXPECT_EQ(Prefs::GetString("blob", "def"), "def");  // the getters cannot tell these apart
    const struct {
        const char* key;
        const char* type;
        const char* value;
    } rows[] = {{"text", "string", "{\"a\":1}"}, {"number", "int", "7"}, {"blob", "string", "{\"b\":2}"},
                {"odd", "json", "x"}};
    for (const auto& r : rows) {
        auto row = Prefs::Row(r.key);
        ASSERT_TRUE(row) << r.key;
        EXPECT_EQ(row->key, r.key);
        EXPECT_EQ(row->type, r.type);
        EXPECT_EQ(row->value, r.value);
    }
    // A copy is the row as stored, and never replaces a taken key.
    EXPECT_TRUE(Prefs::CopyRow("blob", "blob.copy"));
    EXPECT_TRUE(Prefs::CopyRow("number", "number.copy"));
    EXPECT_EQ(Prefs::GetInt("number.copy"), 7);
    // The copy of the blob is as unreadable to GetString as its source, so the copy kept the
    // stored form and did not turn it into text.
    EXPECT_EQ(Prefs::GetString("blob.copy", "def"), "def");
    EXPECT_EQ(Prefs::Row("blob.copy")->value, "{\"b\":2}");
    // The target is taken, so the copy is refused and number keeps its 7.
    EXPECT_FALSE(Prefs::CopyRow("text", "number"));
    EXPECT_EQ(Prefs::GetInt("number"), 7);
    // With no source row the copy fails and leaves no empty row under the new key.
    EXPECT_FALSE(Prefs::CopyRow("missing", "elsewhere"));
    EXPECT_FALSE(Prefs::Row("elsewhere"));
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
}

// Goes through four states of the file in turn: absent, empty, written by a normal store, and
// damaged.
TEST_F(PrefsTest, AReadOnlyStoreNeverCreatesMovesOrChangesTheFile) {
    {
        // No file: an empty store, and still no file.
        PrefsStore store(dir.path(), PrefsStore::Access::ReadOnly);
        EXPECT_FALSE(store.Get("k"));
        EXPECT_TRUE(store.List().empty());
        EXPECT_TRUE(store.readError().empty());
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
    {
        std::ofstream(file(), std::ios::binary);  // an empty file: a store never written
        PrefsStore store(dir.path(), PrefsStore::Access::ReadOnly);
        EXPECT_TRUE(store.List().empty());
        EXPECT_TRUE(store.readError().empty());
    }
    EXPECT_EQ(fs::file_size(file()), 0u);
    {
        // The writer is closed at the end of its scope, before the read-only store opens the file.
        PrefsStore writer(dir.path());
        writer.SetInt("gems", 5);
    }
    {
        PrefsStore store(dir.path(), PrefsStore::Access::ReadOnly);
        ASSERT_TRUE(store.Get("gems"));
        EXPECT_EQ(store.Get("gems")->i, 5);
        EXPECT_EQ(store.List().size(), 1u);
    }
    // A damaged file is reported and left exactly where and as it is.
    const std::string junk = "not a database" + std::string(4096, 'x');
    fs::remove(file());
    std::ofstream(file(), std::ios::binary) << junk;
    {
        PrefsStore store(dir.path(), PrefsStore::Access::ReadOnly);
        EXPECT_TRUE(store.List().empty());
        // The damage is reported through readError, with the path in it, while the list simply
        // comes back empty.
        EXPECT_NE(store.readError().find(file()), std::string::npos) << store.readError();
    }
    std::ifstream in(file(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), junk);
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
