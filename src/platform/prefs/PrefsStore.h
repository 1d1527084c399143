#pragma once
// The engine service behind Prefs: one SQLite file `prefs.sqlite3` in the data directory, or an
// in-memory database when the engine has no data directory (tests). Opened on first use.
//
// Table prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL), type "int",
// "float" or "string", the value stored in SQLite's own integer, real or text form. Every set is
// its own transaction in WAL mode with synchronous FULL, so it is on disk when it returns.
//
// A file that is not a readable database is moved aside to prefs.sqlite3.corrupt-<UTC time>
// (with its -wal and -shm companions) and the game starts with an empty store; nothing is deleted.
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

    explicit PrefsStore(Engine& engine);
    // A store on an explicit directory (empty: in memory), outside the engine's lifetime rules.
    explicit PrefsStore(std::string dataDir);
    ~PrefsStore() override;
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    std::optional<Value> Get(std::string_view key);
    // False (and one log line) when the value could not be stored.
    bool SetInt(std::string_view key, std::int64_t value);
    bool SetFloat(std::string_view key, double value);
    bool SetString(std::string_view key, std::string_view value);
    bool Has(std::string_view key);
    bool Delete(std::string_view key);
    std::vector<PrefEntry> List();

    // Where the store lives; empty while it is in memory.
    const std::string& path();
    bool inMemory();

    static const char* TypeName(Type t);

private:
    void Open();
    bool TryOpen(const std::string& file, int& sqliteCode, std::string& error);
    void OpenInMemory();
    void Close();
    bool Put(std::string_view key, Type type, const Value& v);
    void ReportWriteFailure(std::string_view key);
    // After every committed change: the host makes it durable.
    void Committed();

    std::string dataDir_;
    std::string path_;
    Engine* engine_ = nullptr;
    bool opened_ = false;
    bool writeFailureLogged_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
};

}  // namespace eng
