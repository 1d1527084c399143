// What a write answers, and what the store keeps for the player to be told: a lock held by
// another connection, a disk with no room, and a data directory another copy of the game owns.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <filesystem>

#include "platform/host/TestHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class PrefsWriteResultTest : public testing_support::EngineTest {
protected:
    void Restart() {
        engine.reset();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
        engine->SetHost(&host);
    }
    ~PrefsWriteResultTest() override { engine.reset(); }
    std::string file() const { return dir / PrefsStore::kFileName; }
    testing_support::TempDir dir;
    TestHost host;
};

// Under another connection's write lock every kind of write fails as "in use", says so once
// per spell, and the same write goes through once the lock is gone.
TEST_F(PrefsWriteResultTest, AWriteUnderAnotherConnectionsLockFailsAsInUseAndTheNextOneStores) {
    Restart();
    ASSERT_TRUE(Prefs::SetInt("gems", 1));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    EXPECT_EQ(Prefs::SetInt("gems", 2).problem, WriteProblem::InUse);
    EXPECT_EQ(Prefs::SetString("QuarvelStudio.kvq", "{}").problem, WriteProblem::InUse);
    EXPECT_EQ(Prefs::DeleteKey("gems").problem, WriteProblem::InUse);
    {
        Prefs::Batch batch;
        Prefs::SetInt("gems", 3);
        EXPECT_EQ(batch.Commit().problem, WriteProblem::InUse);
    }
    EXPECT_EQ(Prefs::Status().failing, WriteProblem::InUse);
    EXPECT_EQ(Prefs::Status().failureSpells, 1u) << "one spell of failures, said once";
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 2) << "the first failed write and the failed batch";

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(Prefs::SetInt("gems", 4));
    EXPECT_EQ(Prefs::Status().failing, WriteProblem::None);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(Prefs::SetInt("gems", 5));
    EXPECT_EQ(Prefs::Status().failureSpells, 2u) << "a new spell after a success is said again";
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    Restart();
    EXPECT_EQ(Prefs::GetInt("gems"), 4);
}

// The disk has no room: a file size limit stands in for a full disk (SQLite reports both the
// same way to the game, as a write the system refused for room).
TEST_F(PrefsWriteResultTest, AWriteWithNoRoomLeftFailsAsDiskFull) {
    Restart();
    ASSERT_TRUE(Prefs::SetString("QuarvelStudio.kvq", "{}"));
    struct rlimit was {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &was), 0);
    auto* previous = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = was;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult r = Prefs::SetString("QuarvelStudio.kvq", std::string(256 * 1024, 'g'));
    ::setrlimit(RLIMIT_FSIZE, &was);
    ::signal(SIGXFSZ, previous);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.problem, WriteProblem::DiskFull);
    EXPECT_EQ(Prefs::Status().failing, WriteProblem::DiskFull);
    EXPECT_EQ(Prefs::GetString("QuarvelStudio.kvq"), "{}") << "nothing half-written";
    EXPECT_TRUE(Prefs::SetString("QuarvelStudio.kvq", "{\"a\":1}")) << "room again: the next save stores";
}

// Another copy of the game owns the directory: this one sees the other's values, keeps its own
// changes in memory, tells every caller they were not stored, and leaves the file unchanged.
TEST_F(PrefsWriteResultTest, ASecondCopyOfTheGameRunsOnAThrowAwayCopyOfTheStore) {
    Restart();
    ASSERT_TRUE(Prefs::SetInt("playerLevel", 15));
    engine.reset();
    const std::string before = testing_support::ReadFile(file());
    host.dataDirectoryTaken = true;
    host.durableCalls = 0;
    Restart();
    EXPECT_EQ(Prefs::GetInt("playerLevel"), 15);
    EXPECT_TRUE(Prefs::Status().throwAway);
    const WriteResult r = Prefs::SetInt("playerLevel", 12);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.problem, WriteProblem::InUse);
    EXPECT_EQ(Prefs::GetInt("playerLevel"), 12) << "the session itself goes on with its own values";
    {
        Prefs::Batch batch;
        Prefs::SetString("car21", "211");
        EXPECT_FALSE(batch.Commit());
    }
    EXPECT_EQ(host.durableCalls, 0);
    engine.reset();
    EXPECT_EQ(testing_support::ReadFile(file()), before);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("prefs.sqlite3.corrupt")) << e.path();
}

}  // namespace
