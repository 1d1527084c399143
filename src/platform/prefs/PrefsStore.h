#pragma once
// The engine service behind Prefs: one SQLite file `prefs.sqlite3` in the data directory, or an
// in-memory database when the engine has no data directory (tests). Opened on first use.
//
// Table prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL), type "int",
// "float" or "string", the value stored in SQLite's own integer, real or text form. Every set is
// its own transaction in WAL mode with synchronous FULL, so it is on disk when it returns; inside
// a batch (BeginBatch ... CommitBatch) every set and delete shares one transaction instead.
//
// A file that is not a readable database is moved aside to prefs.sqlite3.corrupt-<UTC time>
// (with its -wal and -shm companions) and the game starts with an empty store; nothing is deleted.
// An existing file that others may read is made the owner's alone (0600) when it is opened.
//
// A read-only store (the `prefs list` and `prefs get` commands) never creates, moves or changes
// the file: a missing file reads as an empty store, a damaged one is reported and left alone.
#include <cstdint>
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
    // False when `from` is missing, `to` is already taken (it is never replaced) or the write fails.
    bool CopyRow(std::string_view from, std::string_view to);
    // False (and one log line) when the value could not be stored.
    bool SetInt(std::string_view key, std::int64_t value);
    bool SetFloat(std::string_view key, double value);
    bool SetString(std::string_view key, std::string_view value);
    bool Has(std::string_view key);
    bool Delete(std::string_view key);
    std::vector<PrefEntry> List();

    // A batch: the sets and deletes up to the matching CommitBatch land in one transaction, so a
    // kill or a failed write leaves all of them or none. Batches nest; only the outermost one
    // commits. Once a write inside a batch fails, the rest of the batch is skipped and the
    // commit rolls everything back. CommitBatch answers whether the batch is stored (an inner
    // one: whether nothing has failed so far).
    void BeginBatch();
    bool CommitBatch();
    int batchDepth() const { return batchDepth_; }

    // Where the store lives; empty while it is in memory.
    const std::string& path();
    bool inMemory();
    // Read-only store: why the file could not be read; empty when it could or is not there.
    const std::string& readError();

    static const char* TypeName(Type t);

private:
    void Open();
    bool TryOpen(const std::string& file, int& sqliteCode, std::string& error);
    void OpenInMemory();
    void OpenReadOnly();
    void Close();
    bool Put(std::string_view key, Type type, const Value& v);
    void ReportWriteFailure(std::string_view key);
    // After every committed change: the host makes it durable.
    void Committed();
    bool Writable(std::string_view key);
    void WriteFailed(std::string_view key);
    void EndTransaction(const char* sql);

    std::string dataDir_;
    Access access_ = Access::ReadWrite;
    std::string path_;
    Engine* engine_ = nullptr;
    std::string readError_;
    bool opened_ = false;
    bool writeFailureLogged_ = false;
    int batchDepth_ = 0;
    bool batchFailed_ = false;  // a write of the open batch failed (or the batch could not begin)
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* copy_ = nullptr;
};

}  // namespace eng
