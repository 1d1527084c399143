// Stores that are not what they should be: damage that only shows at the first write, damage
// that appears during play, and a link in the store's place.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;
using testing_support::ReadFile;

namespace {

const std::string kAside = "prefs.sqlite3.corrupt-20250307T210500Z";

class PrefsDamageTest : public testing_support::EngineTest {
protected:
    void Restart() {
        engine.reset();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        cfg.nowOverride = "2025-03-07T21:05:00Z";
        engine = std::make_unique<Engine>(cfg);
    }
    std::string file() const { return dir / PrefsStore::kFileName; }
    static void Exec(sqlite3* db, const char* sql) {
        char* msg = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << "\n" << sql;
    }
    testing_support::TempDir dir;
};

// Found by fuzzing the store file, each kept and giving up the progress of every launch: a store
// that opens and passes quick_check, but whose index and table disagree, so its first write fails
// with "database disk image is malformed"; and one whose header's write version (255) makes
// SQLite open it for reading only. Each is set aside whole and play goes on in a fresh store.
TEST_F(PrefsDamageTest, AStoreThatOpensButRefusesWritesIsSetAside) {
    for (const char* name : {"passes-quick-check-malformed-at-write", "header-write-version-255"}) {
        SCOPED_TRACE(name);
        for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
        const std::string found = std::string(OVERTAKE_SOURCE_DIR) + "/fuzz/corpus/PrefsFileFuzz/" + name;
        const std::string original = ReadFile(found);
        ASSERT_FALSE(original.empty());
        fs::copy_file(found, file());
        {
            PrefsStore store(dir.path());
            EXPECT_TRUE(store.SetString("QuarvelStudio.kvq", "{\"playerLevel_SR\":4}"));
            EXPECT_TRUE(store.SetInt("gems", 7));
            EXPECT_FALSE(store.inMemory());
        }
        PrefsStore reopened(dir.path());
        auto gems = reopened.Get("gems");
        ASSERT_TRUE(gems);
        EXPECT_EQ(gems->i, 7) << "the progress of this launch outlives it";
        // The damaged file is kept as it was, beside the fresh one.
        bool kept = false;
        for (const auto& e : fs::directory_iterator(dir.path()))
            kept = kept || (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
                            e.path().filename().string().find("-wal") == std::string::npos &&
                            ReadFile(e.path()) == original);
        EXPECT_TRUE(kept);
    }
}

TEST_F(PrefsDamageTest, TheReplacementAtOpenIsInTheStatusUnderTheCopysName) {
    fs::copy_file(std::string(OVERTAKE_SOURCE_DIR) + "/fuzz/corpus/PrefsFileFuzz/passes-quick-check-malformed-at-write",
                  file());
    Restart();
    const StoreStatus& status = Prefs::Status();
    EXPECT_EQ(status.replacements, 1u);
    EXPECT_TRUE(status.replacedAtOpen);
    EXPECT_EQ(status.keptAs, kAside);
    EXPECT_TRUE(fs::exists(dir / kAside));
    EXPECT_TRUE(Prefs::SetInt("gems", 1));
    EXPECT_EQ(Prefs::Status().replacements, 1u) << "said once";
}

// Damage first seen during play (here another program points the store's index at its table):
// the file goes aside, and a fresh store goes on with what still read, the batch that was open
// and the live state the game hands it.
TEST_F(PrefsDamageTest, DamageFoundDuringPlayCarriesTheProgressOverToAFreshStore) {
    for (bool inBatch : {false, true}) {
        SCOPED_TRACE(inBatch ? "in a batch" : "a single write");
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        Restart();
        Prefs::SetString("car21", "211");
        Prefs::SetInt("GDPR", 1);
        int rewrites = 0;
        Prefs::SetRewriter(this, [&] {
            ++rewrites;
            Prefs::SetString("QuarvelStudio.kvq", "{\"playerLevel_SR\":15}");
        });
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
        Exec(other,
             "PRAGMA writable_schema=ON;"
             "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM sqlite_master WHERE name = 'prefs') "
             "WHERE name = 'sqlite_autoindex_prefs_1';"
             "PRAGMA schema_version = 77;");
        sqlite3_close(other);

        if (inBatch) {
            Prefs::Batch batch;
            EXPECT_TRUE(Prefs::SetString("car31", "311"));
            EXPECT_TRUE(Prefs::SetInt("gems", 40));
            EXPECT_TRUE(batch.Commit());
        } else {
            EXPECT_TRUE(Prefs::SetInt("gems", 40));
        }
        EXPECT_EQ(rewrites, 1);
        const StoreStatus& status = Prefs::Status();
        EXPECT_EQ(status.replacements, 1u);
        EXPECT_FALSE(status.replacedAtOpen);
        EXPECT_EQ(status.failing, WriteProblem::None);
        EXPECT_TRUE(fs::exists(dir / kAside));
        Prefs::SetRewriter(this, nullptr);

        Restart();
        EXPECT_EQ(Prefs::GetString("car21"), "211");
        EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
        EXPECT_EQ(Prefs::GetInt("gems"), 40);
        EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq"), "{\"playerLevel_SR\":15}");
        if (inBatch) EXPECT_EQ(Prefs::GetString("car31"), "311");
        EXPECT_EQ(Prefs::Status().replacements, 0u) << "the fresh store is sound";
    }
}

// A link in the store's place is never followed: nothing at its target changes, whether it is
// a text file, another program's database or nothing yet.
TEST_F(PrefsDamageTest, ALinkInTheStoresPlaceIsSetAsideAndItsTargetLeftAlone) {
    testing_support::TempDir elsewhere;
    const std::string text = elsewhere / "notes.txt";
    std::ofstream(text) << "the player's own notes\n";
    ::chmod(text.c_str(), 0644);
    const std::string database = elsewhere / "other.sqlite3";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
        Exec(db, "CREATE TABLE notes(t); INSERT INTO notes VALUES('x');");
        sqlite3_close(db);
    }
    const std::string dangling = elsewhere / "not-yet";
    for (const std::string& target : {text, database, dangling}) {
        SCOPED_TRACE(target);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        const std::string before = fs::exists(target) ? ReadFile(target) : "";
        fs::create_symlink(target, file());
        Restart();
        EXPECT_TRUE(Prefs::SetInt("gems", 3));
        EXPECT_EQ(Prefs::GetInt("gems"), 3);
        EXPECT_EQ(Prefs::Status().keptAs, kAside);
        engine.reset();

        EXPECT_TRUE(fs::is_symlink(dir / kAside)) << "the link itself is what was moved";
        EXPECT_EQ(fs::read_symlink(dir / kAside), target);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file()))) << "the new store is a file of our own";
        if (target == dangling) {
            EXPECT_FALSE(fs::exists(dangling));
        } else {
            EXPECT_EQ(ReadFile(target), before);
        }
        for (const char* companion : {"-wal", "-shm", "-journal"}) EXPECT_FALSE(fs::exists(target + companion));
    }
    struct stat st {};
    ASSERT_EQ(::stat(text.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the privacy fix never reaches through a link";
}

}  // namespace
