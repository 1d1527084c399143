// A batch of preference changes is stored whole or not at all: after a kill in the middle of it,
// after a write inside it that fails, and as seen by another reader while it is open.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

std::optional<std::string> Text(PrefsStore& s, const char* key) {
    auto v = s.Get(key);
    return v ? std::optional<std::string>(v->s) : std::nullopt;
}

std::optional<long long> Int(PrefsStore& s, const char* key) {
    auto v = s.Get(key);
    return v ? std::optional<long long>(v->i) : std::nullopt;
}

// A purchase as the garage makes it: the car key, then the record with the gems taken.
void Purchase(PrefsStore& s) {
    s.SetString("car21", "211");
    s.SetInt("gems", 50);
}

TEST(PrefsBatch, AKillBetweenTheWritesOfABatchLeavesNeitherHalf) {
    Log::SetStderr(false);
    testing_support::TempDir dir;
    {
        PrefsStore before(dir.path());
        before.SetInt("gems", 1050);
    }
    // Where the kill lands: after the first write, after the second (before the commit), and
    // after the commit.
    struct Case {
        int writesBeforeKill;
        bool committed;
    };
    for (Case c : {Case{1, false}, Case{2, false}, Case{2, true}}) {
        SCOPED_TRACE(testing::Message() << c.writesBeforeKill << " writes, committed " << c.committed);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            PrefsStore store(dir.path());
            store.BeginBatch();
            store.SetString("car21", "211");
            if (c.writesBeforeKill == 2) store.SetInt("gems", 50);
            if (c.committed) store.CommitBatch();
            raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        PrefsStore after(dir.path());
        if (c.committed) {
            EXPECT_EQ(Text(after, "car21"), "211");
            EXPECT_EQ(Int(after, "gems"), 50);
            after.Delete("car21");
            after.SetInt("gems", 1050);
        } else {
            EXPECT_EQ(Text(after, "car21"), std::nullopt) << "the car must not be unlocked unpaid";
            EXPECT_EQ(Int(after, "gems"), 1050);
        }
    }
    Log::SetStderr(true);
}

TEST(PrefsBatch, AWriteThatFailsInsideABatchUndoesTheWholeBatch) {
    Log::SetStderr(false);
    LogCapture log;
    PrefsStore store(std::string{});
    store.SetInt("gems", 1050);

    store.BeginBatch();
    Purchase(store);
    EXPECT_FALSE(store.SetFloat("volume", std::nan("")));
    EXPECT_FALSE(store.SetString("later", "x")) << "the rest of a failed batch is skipped";
    EXPECT_FALSE(store.CommitBatch());
    EXPECT_EQ(Text(store, "car21"), std::nullopt);
    EXPECT_EQ(Int(store, "gems"), 1050);
    EXPECT_FALSE(store.Has("later"));
    EXPECT_TRUE(log.ContainsPrefix("Preferences: a batch of changes was not stored"));

    // The store goes on: a plain write stores at once, a good batch stores whole.
    EXPECT_TRUE(store.SetString("after", "1"));
    store.BeginBatch();
    store.BeginBatch();  // a nested batch (a save inside a purchase) joins the outer one
    Purchase(store);
    EXPECT_TRUE(store.CommitBatch());
    EXPECT_EQ(store.batchDepth(), 1);
    EXPECT_TRUE(store.CommitBatch());
    EXPECT_EQ(Text(store, "car21"), "211");
    EXPECT_EQ(Int(store, "gems"), 50);
    EXPECT_EQ(Text(store, "after"), "1");
    Log::SetStderr(true);
}

class PrefsBatchEngine : public testing_support::EngineTest {};

TEST_F(PrefsBatchEngine, AnotherReaderSeesABatchOnlyWhenItEnds) {
    testing_support::TempDir dir;
    engine.reset();
    EngineConfig cfg;
    cfg.dataDir = dir.path();
    engine = std::make_unique<Engine>(cfg);
    Prefs::SetInt("gems", 1050);

    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / PrefsStore::kFileName).c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto readerSees = [reader](const char* key) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
        std::string v = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        sqlite3_finalize(st);
        return v;
    };
    {
        Prefs::Batch batch;
        Prefs::SetString("car21", "211");
        Prefs::SetInt("gems", 50);
        EXPECT_EQ(Prefs::GetInt("gems"), 50) << "the batch reads its own writes";
        EXPECT_EQ(readerSees("car21"), "");
        EXPECT_EQ(readerSees("gems"), "1050");
    }
    EXPECT_EQ(readerSees("car21"), "211");
    EXPECT_EQ(readerSees("gems"), "50");

    Prefs::Batch early;
    Prefs::SetString("car22", "221");
    EXPECT_TRUE(early.Commit());
    EXPECT_EQ(readerSees("car22"), "221");
    sqlite3_close(reader);
}

}  // namespace
