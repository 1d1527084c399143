#pragma once
// The engine service behind Prefs: one SQLite file `prefs.sqlite3` in the data directory, or an
// in-memory database when the engine has no data directory (tests). Opened on first use.
//
// Table prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL), type "int",
// "float" or "string", the value stored in SQLite's own integer, real or text form. Every set is
// its own transaction with synchronous FULL, so it is on disk when it returns; inside a batch
// (BeginBatch ... CommitBatch) every set and delete shares one transaction instead. The desktop
// store runs in WAL mode. The browser's SQLite is built without WAL (SQLITE_OMIT_WAL, see
// tools/web/build-deps.sh), so there the same pragma leaves SQLite's default rollback journal,
// and the host copies the files into the browser's storage after each commit.
//
// Every write answers with a WriteResult, and status() keeps what the player should hear: a
// spell of failing writes, a damaged store set aside, a data directory owned by another copy of
// the game. A write waits for another program's lock a few frames at most, then fails as
// "in use"; the caller's next save simply tries again.
//
// A file that is not a readable database, or a symbolic link in the store's place, is set
// aside (PrefsRecovery.cpp) to prefs.sqlite3.corrupt-<UTC time> (with its -wal and -shm
// companions) and the game starts with an empty store; nothing is deleted, nothing at a link's
// target is touched. Damage first seen during play (any statement answering "malformed" or "not
// a database") sets the file aside the same way and carries on in a fresh store: the rows that
// still read, the open batch's changes and the live state (SetRewriter) are written into it.
// An existing file that others may read is made the owner's alone (0600) when it is opened.
//
// A read-only store (the `prefs list` and `prefs get` commands) never creates, moves or changes
// the file: a missing file reads as an empty store, a damaged one is reported and left alone.
// It opens read-only, and as an unchanging file where the directory refuses even SQLite's
// read locks, so it also reads a store on a read-only directory.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class PrefsStore : public Service {
public:
    static constexpr const char* kFileName = "prefs.sqlite3";
    // How long a write waits for another connection's lock: three frames at 60 per second.
    static constexpr int kWriteWaitMs = 50;
    // Opening (once, before the first screen) may wait a little longer.
    static constexpr int kOpenWaitMs = 250;

    enum class Type { Int, Float, String };
    struct Value {
        Type type = Type::String;
        std::int64_t i = 0;
        double f = 0.0;
        std::string s;
    };

    enum class Access { ReadWrite, ReadOnly };

    explicit PrefsStore(Engine& engine);
    // A store on an explicit directory (empty: in memory), outside the engine's lifetime rules.
    explicit PrefsStore(std::string dataDir, Access access = Access::ReadWrite);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    std::optional<Value> Get(std::string_view key);
    // The row under `key` whatever its type and storage, the value as text (a blob as its bytes):
    // for telling "not there" from "there, but not in the form asked for".
    std::optional<PrefEntry> Row(std::string_view key);
    // Copies the row under `from` to the new key `to` as it is stored, type and storage kept.
    // Unchanged (but ok) when `from` is missing or `to` is already taken: it is never replaced.
    WriteResult CopyRow(std::string_view from, std::string_view to);
    // A failed write says so in one log line per spell of failures.
    WriteResult SetInt(std::string_view key, std::int64_t value);
    WriteResult SetFloat(std::string_view key, double value);
    WriteResult SetString(std::string_view key, std::string_view value);
    bool Has(std::string_view key);
    // Unchanged (but ok) when there was no such key.
    WriteResult Delete(std::string_view key);
    std::vector<PrefEntry> List();

    // A batch: the sets and deletes up to the matching CommitBatch land in one transaction, so a
    // kill or a failed write leaves all of them or none. Batches nest; only the outermost one
    // commits. Once a write inside a batch fails, the rest of the batch is skipped and the
    // commit rolls everything back. CommitBatch answers whether the batch is stored (an inner
    // one: whether nothing has failed so far).
    void BeginBatch();
    WriteResult CommitBatch();
    int batchDepth() const { return batchDepth_; }

    // Where the store lives; empty while it is in memory.
    const std::string& path();
    bool inMemory();
    // Read-only store: why the file could not be read; empty when it could or is not there.
    const std::string& readError();
    const StoreStatus& status();
    void SetRewriter(const void* owner, std::function<void()> rewrite);

    static const char* TypeName(Type t);

private:
    struct Journal {
        bool erase = false;
        std::string key;
        Type type = Type::String;
        Value value;
    };

    // PrefsStore.cpp: the store itself.
    void Open();
    bool TryOpen(const std::string& file, int& sqliteCode, std::string& error);
    void OpenInMemory(WriteProblem problem = WriteProblem::None);
    void OpenReadOnly();
    void Close();
    WriteResult Put(std::string_view key, Type type, const Value& v);
    WriteResult PutOnce(std::string_view key, Type type, const Value& v, int& code);
    WriteResult DeleteOnce(std::string_view key, int& code);
    WriteResult Finish(std::string_view key, int code, bool changed);
    void ReportWriteFailure(std::string_view key, WriteProblem problem);
    void NoteResult(WriteProblem problem);
    // After every committed change: the host makes it durable.
    void Committed();
    WriteResult Writable(std::string_view key);
    WriteResult WriteFailed(std::string_view key, WriteProblem problem);
    void EndTransaction(const char* sql);

    // PrefsRecovery.cpp: damage, links and other owners.
    // The store file is a symbolic link (or a companion is): set aside, true. Nothing is followed.
    bool SetAsideLinks(const std::string& file);
    // Moves a file that cannot be our store aside and opens a fresh one (or one in memory).
    void ReplaceAtOpen(const std::string& file, const std::string& why);
    bool MoveAside(const std::string& file, std::string& aside, std::string& error);
    // Damage seen during play: true when a fresh store now holds what could be kept.
    bool Recover(const std::string& why);
    // Another copy of the game owns the directory: a copy of its store, in memory.
    void OpenThrowAway(const std::string& file);

    std::string dataDir_;
    Access access_ = Access::ReadWrite;
    std::string path_;
    Engine* engine_ = nullptr;
    std::string readError_;
    bool opened_ = false;
    bool recovering_ = false;
    bool immutable_ = false;
    int stepErrno_ = 0;       // the system's errno of the latest write statement  // a read-only store on a directory that refuses SQLite's lock files
    WriteProblem loggedProblem_ = WriteProblem::None;  // the spell of failures already in the log
    // Set while the store is an in-memory stand-in for a file it could not use: writes still
    // land (the session keeps working) but answer with this, so no caller shows them as saved.
    WriteProblem standIn_ = WriteProblem::None;
    int batchDepth_ = 0;
    WriteProblem batchProblem_ = WriteProblem::None;  // a write of the open batch failed, and why
    std::vector<Journal> journal_;                     // the open batch's changes, for a recovery
    StoreStatus status_;
    const void* rewriteOwner_ = nullptr;
    std::function<void()> rewrite_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* copy_ = nullptr;
};

}  // namespace eng
