#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/clock/Clock.h"
#include "platform/log/Log.h"
#include "platform/text/NumberText.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";

bool Exec(sqlite3* db, const char* sql, int& code, std::string& error) {
    char* msg = nullptr;
    code = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (code == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errstr(code);
    sqlite3_free(msg);
    return false;
}

// quick_check reads every page; a prefs file is a few pages, and it is the only way to notice a
// damaged file before the game trusts it.
bool QuickCheck(sqlite3* db, int& code, std::string& error) {
    sqlite3_stmt* st = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (code != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    bool ok = false;
    code = sqlite3_step(st);
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        ok = text && std::string_view(reinterpret_cast<const char*>(text)) == "ok";
        if (!ok) {
            error = text ? reinterpret_cast<const char*>(text) : "integrity check failed";
            code = SQLITE_CORRUPT;
        } else {
            code = SQLITE_OK;
        }
    } else {
        error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return ok;
}

void BindKey(sqlite3_stmt* st, int index, std::string_view key) {
    sqlite3_bind_text(st, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

std::optional<PrefsStore::Type> ParseType(std::string_view t) {
    if (t == "int") return PrefsStore::Type::Int;
    if (t == "float") return PrefsStore::Type::Float;
    if (t == "string") return PrefsStore::Type::String;
    return std::nullopt;
}

// A store from before the game made it private, or one another tool made, may be readable by
// others; the save record is the player's alone. The owner keeps the bits it had.
void MakePrivate(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) return;
    const mode_t mode = st.st_mode & 0600;
    if (::chmod(file.c_str(), mode) == 0) {
        char was[8], now[8];
        std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        std::snprintf(now, sizeof now, "%04o", static_cast<unsigned>(mode));
        Log::Info("Preferences file " + file + " was open to other users (mode " + was + "); it is now " + now);
    } else {
        Log::Warning("Preferences file " + file + " is open to other users and its mode cannot be changed: " +
                     std::strerror(errno));
    }
}

bool HasPrefsTable(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st,
                           nullptr) != SQLITE_OK)
        return false;
    bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

// A row as `prefs list` shows it: the value in the form its type names where it is stored so,
// else the stored text (or a blob's bytes) as it is.
PrefEntry EntryFromRow(sqlite3_stmt* st, int typeCol, int valueCol) {
    PrefEntry e;
    e.type = ColumnText(st, typeCol);
    auto type = ParseType(e.type);
    if (type == PrefsStore::Type::Int && sqlite3_column_type(st, valueCol) == SQLITE_INTEGER)
        e.value = NumberText::Num(static_cast<long long>(sqlite3_column_int64(st, valueCol)));
    else if (type == PrefsStore::Type::Float && sqlite3_column_type(st, valueCol) != SQLITE_TEXT &&
             sqlite3_column_type(st, valueCol) != SQLITE_BLOB)
        e.value = NumberText::Num(static_cast<float>(sqlite3_column_double(st, valueCol)));
    else
        e.value = ColumnText(st, valueCol);
    return e;
}

// "prefs.sqlite3.corrupt-20250307T210500Z", with -2, -3 ... when that name is taken.
std::string AsideName(const std::string& file) {
    std::string stamp = Clock::UtcNow().ToIso8601();
    std::string compact;
    for (char c : stamp)
        if (c != '-' && c != ':') compact += c;
    std::string base = file + ".corrupt-" + compact;
    std::string name = base;
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

PrefsStore::PrefsStore(Engine& engine) : dataDir_(engine.config().dataDir), engine_(&engine) {}

PrefsStore::PrefsStore(std::string dataDir, Access access) : dataDir_(std::move(dataDir)), access_(access) {}

PrefsStore::~PrefsStore() { Close(); }

const char* PrefsStore::TypeName(Type t) {
    switch (t) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
    }
    return "string";
}

void PrefsStore::Close() {
    for (sqlite3_stmt** st : {&get_, &put_, &del_, &list_, &copy_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool PrefsStore::TryOpen(const std::string& file, int& code, std::string& error) {
    Close();
    const bool memory = file == ":memory:";
    const bool readOnly = access_ == Access::ReadOnly;
    if (!memory && !readOnly) {
        // Created by hand so that the file (and the -wal/-shm files SQLite gives the same mode)
        // is readable by the player alone.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) MakePrivate(file + suffix);
    }
    code = sqlite3_open_v2(file.c_str(), &db_,
                           readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return false;
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, 2000);
    if (!QuickCheck(db_, code, error)) return false;
    if (readOnly) {
        // An empty file (a store that was never written) has no table yet: nothing to read.
        if (!HasPrefsTable(db_)) return true;
    } else {
        if (!memory && !Exec(db_, "PRAGMA journal_mode=WAL", code, error)) return false;
        if (!Exec(db_, "PRAGMA synchronous=FULL", code, error)) return false;
        if (!Exec(db_, kSchema, code, error)) return false;
    }
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&put_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM prefs WHERE key = ?1"},
        {&list_, "SELECT key, type, value FROM prefs ORDER BY key"},
        {&copy_, "INSERT INTO prefs(key, type, value) SELECT ?2, type, value FROM prefs WHERE key = ?1"},
    };
    for (auto& s : statements) {
        code = sqlite3_prepare_v2(db_, s.sql, -1, s.st, nullptr);
        if (code != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

void PrefsStore::OpenInMemory() {
    int code = 0;
    std::string error;
    path_.clear();
    if (!TryOpen(":memory:", code, error)) {
        Log::Error("Preferences: cannot open even an in-memory store: " + error);
        Close();
    }
}

void PrefsStore::OpenReadOnly() {
    std::string file = (fs::path(dataDir_) / kFileName).string();
    std::error_code ec;
    auto status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) return;  // no store yet: nothing to read
    int code = 0;
    std::string error;
    if (ec) {
        error = ec.message();
    } else if (status.type() != fs::file_type::regular) {
        error = "it is not a regular file";
    } else if (TryOpen(file, code, error)) {
        path_ = file;
        return;
    }
    Close();
    readError_ = "Preferences file " + file + " cannot be read (" + error + "); it is left as it is";
}

void PrefsStore::Open() {
    if (opened_) return;
    opened_ = true;
    if (access_ == Access::ReadOnly) {
        if (!dataDir_.empty()) OpenReadOnly();
        return;
    }
    if (dataDir_.empty()) {
        OpenInMemory();
        return;
    }
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    std::string file = (fs::path(dataDir_) / kFileName).string();
    int code = 0;
    std::string error;
    if (TryOpen(file, code, error)) {
        path_ = file;
        return;
    }
    Close();
    // A plain SQL error from a file that opened is the file's content too: a header naming a
    // format SQLite does not know, or a prefs table of another shape. (Busy, locked, I/O,
    // permission and full-disk errors have codes of their own and never move a store aside.)
    const bool notOurStore = code == SQLITE_ERROR;
    if (code == SQLITE_NOTADB || code == SQLITE_CORRUPT || notOurStore) {
        std::string aside = AsideName(file);
        std::error_code moveError;
        fs::rename(file, aside, moveError);
        if (moveError) {
            Log::Error("Preferences file " + file + " is not a readable database (" + error +
                       ") and could not be moved to " + aside + " (" + moveError.message() +
                       "); this session keeps its preferences in memory only");
            OpenInMemory();
            return;
        }
        // A WAL left beside a broken file would be replayed into the fresh one.
        for (const char* companion : {"-wal", "-shm", "-journal"}) {
            std::error_code ignored;
            if (fs::exists(file + companion, ignored)) fs::rename(file + companion, aside + companion, ignored);
        }
        Log::Error("Preferences file " + file + " is not a readable database (" + error + "); moved it to " +
                   aside + " and started with empty preferences");
        if (TryOpen(file, code, error)) {
            path_ = file;
            return;
        }
    }
    Log::Error("Preferences file " + file + " cannot be opened (" + error +
               "); this session keeps its preferences in memory only");
    Close();
    OpenInMemory();
}

const std::string& PrefsStore::path() {
    Open();
    return path_;
}

bool PrefsStore::inMemory() {
    Open();
    return path_.empty();
}

const std::string& PrefsStore::readError() {
    Open();
    return readError_;
}

std::optional<PrefsStore::Value> PrefsStore::Get(std::string_view key) {
    Open();
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    BindKey(get_, 1, key);
    std::optional<Value> result;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(get_, 0);
        auto type = ParseType(t ? reinterpret_cast<const char*>(t) : "");
        if (type) {
            Value v;
            v.type = *type;
            // The value column has no declared type: read it in the form its type names, so a
            // row written by another tool with, say, text in an int row gives the default.
            int storage = sqlite3_column_type(get_, 1);
            if (*type == Type::Int && storage == SQLITE_INTEGER) {
                v.i = sqlite3_column_int64(get_, 1);
                result = v;
            } else if (*type == Type::Float && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
                v.f = sqlite3_column_double(get_, 1);
                result = v;
            } else if (*type == Type::String && storage == SQLITE_TEXT) {
                v.s = ColumnText(get_, 1);
                result = v;
            }
        }
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return result;
}

std::optional<PrefEntry> PrefsStore::Row(std::string_view key) {
    Open();
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    BindKey(get_, 1, key);
    std::optional<PrefEntry> result;
    if (sqlite3_step(get_) == SQLITE_ROW) {
        result = EntryFromRow(get_, 0, 1);
        result->key = std::string(key);
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return result;
}

bool PrefsStore::CopyRow(std::string_view from, std::string_view to) {
    Open();
    if (!copy_) return false;
    sqlite3_reset(copy_);
    BindKey(copy_, 1, from);
    BindKey(copy_, 2, to);
    int code = sqlite3_step(copy_);
    bool copied = code == SQLITE_DONE && sqlite3_changes(db_) > 0;
    sqlite3_reset(copy_);
    sqlite3_clear_bindings(copy_);
    // A taken key is the caller's to avoid; any other failure is the store's.
    if (code != SQLITE_DONE && code != SQLITE_CONSTRAINT) ReportWriteFailure(to);
    if (copied) Committed();
    return copied;
}

void PrefsStore::ReportWriteFailure(std::string_view key) {
    if (writeFailureLogged_) return;
    writeFailureLogged_ = true;
    std::string where = path_.empty() ? std::string("the in-memory store") : path_;
    Log::Error("Preferences: cannot store '" + std::string(key) + "' in " + where + ": " +
               (db_ ? sqlite3_errmsg(db_) : "the store is not open"));
}

bool PrefsStore::Writable(std::string_view key) {
    Open();
    // The rest of a batch that already failed is skipped: SQLite may have rolled the
    // transaction back on its own, and a later write would then commit alone.
    if (batchDepth_ > 0 && batchFailed_) return false;
    if (db_) return true;
    WriteFailed(key);
    return false;
}

void PrefsStore::WriteFailed(std::string_view key) {
    if (batchDepth_ > 0) batchFailed_ = true;
    ReportWriteFailure(key);
}

bool PrefsStore::Put(std::string_view key, Type type, const Value& v) {
    if (!Writable(key)) return false;
    if (!put_) {
        WriteFailed(key);
        return false;
    }
    sqlite3_reset(put_);
    BindKey(put_, 1, key);
    sqlite3_bind_text(put_, 2, TypeName(type), -1, SQLITE_STATIC);
    switch (type) {
        case Type::Int: sqlite3_bind_int64(put_, 3, v.i); break;
        case Type::Float: sqlite3_bind_double(put_, 3, v.f); break;
        case Type::String:
            sqlite3_bind_text(put_, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
            break;
    }
    int code = sqlite3_step(put_);
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    if (code != SQLITE_DONE) {
        WriteFailed(key);
        return false;
    }
    writeFailureLogged_ = false;
    Committed();
    return true;
}

void PrefsStore::Committed() {
    // A batch is committed once, at its end.
    if (batchDepth_ > 0) return;
    // Where the data directory is not a plain disk (a browser's storage) the host has to be told.
    if (engine_ && !path_.empty()) engine_->host().MakeDurable();
}

bool PrefsStore::SetInt(std::string_view key, std::int64_t value) {
    Value v;
    v.i = value;
    return Put(key, Type::Int, v);
}

bool PrefsStore::SetFloat(std::string_view key, double value) {
    // SQLite turns NaN into NULL, which the table refuses; say so instead of failing obscurely.
    if (std::isnan(value)) {
        Log::Error("Preferences: '" + std::string(key) + "' was not stored: the value is not a number");
        if (batchDepth_ > 0) batchFailed_ = true;
        return false;
    }
    Value v;
    v.f = value;
    return Put(key, Type::Float, v);
}

bool PrefsStore::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.s = std::string(value);
    return Put(key, Type::String, v);
}

bool PrefsStore::Has(std::string_view key) { return Get(key).has_value(); }

bool PrefsStore::Delete(std::string_view key) {
    if (!Writable(key)) return false;
    if (!del_) {
        WriteFailed(key);
        return false;
    }
    sqlite3_reset(del_);
    BindKey(del_, 1, key);
    int code = sqlite3_step(del_);
    bool removed = code == SQLITE_DONE && sqlite3_changes(db_) > 0;
    sqlite3_reset(del_);
    sqlite3_clear_bindings(del_);
    if (code != SQLITE_DONE) WriteFailed(key);
    if (removed) Committed();
    return removed;
}

void PrefsStore::BeginBatch() {
    Open();
    if (batchDepth_++ > 0) return;
    batchFailed_ = false;
    int code = 0;
    std::string error;
    // IMMEDIATE takes the write lock now, so no write of the batch can meet a busy store
    // half-way through.
    if (!db_ || !Exec(db_, "BEGIN IMMEDIATE", code, error)) {
        batchFailed_ = true;
        Log::Error("Preferences: cannot begin a batch of changes: " + (db_ ? error : std::string("the store is not open")));
    }
}

void PrefsStore::EndTransaction(const char* sql) {
    int code = 0;
    std::string error;
    if (db_ && !sqlite3_get_autocommit(db_)) Exec(db_, sql, code, error);
}

bool PrefsStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Log::Error("Preferences: CommitBatch without a batch");
        return false;
    }
    if (--batchDepth_ > 0) return !batchFailed_;
    if (batchFailed_) {
        EndTransaction("ROLLBACK");
        Log::Error("Preferences: a batch of changes was not stored; none of its changes were kept");
        return false;
    }
    int code = 0;
    std::string error;
    if (!Exec(db_, "COMMIT", code, error)) {
        EndTransaction("ROLLBACK");
        Log::Error("Preferences: a batch of changes could not be committed (" + error + "); none of its changes were kept");
        return false;
    }
    Committed();
    return true;
}

std::vector<PrefEntry> PrefsStore::List() {
    Open();
    std::vector<PrefEntry> out;
    if (!list_) return out;
    sqlite3_reset(list_);
    while (sqlite3_step(list_) == SQLITE_ROW) {
        PrefEntry e = EntryFromRow(list_, 1, 2);
        e.key = ColumnText(list_, 0);
        out.push_back(std::move(e));
    }
    sqlite3_reset(list_);
    return out;
}

}  // namespace eng
