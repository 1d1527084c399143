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

#include "platform/log/Log.h"
#include "platform/prefs/PrefsSql.h"
#include "platform/text/NumberText.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using prefs_sql::Exec;
using prefs_sql::IsDamage;
using prefs_sql::ProblemOf;

// A database file's header holds the versions of the file format needed to write (byte 18) and
// to read it (byte 19); SQLite opens a file whose write version is past 2 read-only.
bool HeaderAllowsOnlyReading(const std::string& file) {
    unsigned char header[20] = {};
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t got = ::read(fd, header, sizeof header);
    ::close(fd);
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    return got == static_cast<ssize_t>(sizeof header) && std::memcmp(header, kMagic, sizeof kMagic) == 0 &&
           header[18] > 2 && header[19] <= 2;
}

// integrity_check, not only quick_check: a store whose index and table disagree passes the
// quick one and then answers "malformed" at its first write. A prefs file is a few pages, so
// the full check costs well under a millisecond.
bool Check(sqlite3* db, int& code, std::string& error) {
    sqlite3_stmt* st = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr);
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
// others; the save record is the player's alone. The owner keeps the bits it had. The mode is
// changed through a descriptor opened without following links, so a link put in the file's
// place between two calls changes nothing elsewhere.
void MakePrivate(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & 077) == 0) {
        ::close(fd);
        return;
    }
    const mode_t mode = st.st_mode & 0600;
    if (::fchmod(fd, mode) == 0) {
        char was[8], now[8];
        std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(st.st_mode & 07777));
        std::snprintf(now, sizeof now, "%04o", static_cast<unsigned>(mode));
        Log::Info("Preferences file " + file + " was open to other users (mode " + was + "); it is now " + now);
    } else {
        Log::Warning("Preferences file " + file + " is open to other users and its mode cannot be changed: " +
                     std::strerror(errno));
    }
    ::close(fd);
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
    const bool readOnly = access_ == Access::ReadOnly && !memory;
    if (!memory && !readOnly) {
        // Created by hand so that the file (and the -wal/-shm files SQLite gives the same mode)
        // is readable by the player alone. O_EXCL never follows a link; O_NOFOLLOW says so twice.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) MakePrivate(file + suffix);
    }
    const std::string name = readOnly ? prefs_sql::ReadOnlyUri(file, immutable_) : file;
    const int flags = readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                               : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    // NOFOLLOW: a link put in the store's place after the check in Open is refused, not opened.
    code = sqlite3_open_v2(name.c_str(), &db_, flags | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        return false;
    }
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, kOpenWaitMs);
    if (!memory && !Check(db_, code, error)) return false;
    if (readOnly) {
        // An empty file (a store that was never written) has no table yet: nothing to read.
        if (!HasPrefsTable(db_)) return true;
    } else {
        if (!Exec(db_, "PRAGMA synchronous=FULL", code, error)) return false;
        if (!Exec(db_, prefs_sql::kSchema, code, error)) return false;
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
    // Only a file whose table has our shape is switched to WAL: one that is set aside must be
    // kept as it was found, header included. Without WAL compiled in (the browser's build) this
    // answers the journal it keeps.
    if (!readOnly && !memory && !Exec(db_, "PRAGMA journal_mode=WAL", code, error)) return false;
    // From here on a lock held elsewhere costs a write a few frames, never the frame loop seconds.
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    return true;
}

void PrefsStore::OpenInMemory(WriteProblem problem) {
    int code = 0;
    std::string error;
    path_.clear();
    standIn_ = problem;
    if (!TryOpen(":memory:", code, error)) {
        Log::Error("Preferences: cannot open even an in-memory store: " + error);
        Close();
    }
}

void PrefsStore::OpenReadOnly() {
    std::string file = (fs::path(dataDir_) / kFileName).string();
    std::error_code ec;
    auto status = fs::symlink_status(file, ec);
    if (status.type() == fs::file_type::not_found) return;  // no store yet: nothing to read
    int code = 0;
    std::string error;
    if (ec) {
        error = ec.message();
    } else if (status.type() == fs::file_type::symlink) {
        error = "it is a symbolic link, not the game's own file";
    } else if (status.type() != fs::file_type::regular) {
        error = "it is not a regular file";
    } else {
        if (TryOpen(file, code, error)) {
            path_ = file;
            return;
        }
        // A directory that refuses even the lock files SQLite reads with (a read-only one, a
        // store in WAL mode without its -shm): read the file as one that nobody changes.
        if (code == SQLITE_CANTOPEN || code == SQLITE_READONLY) {
            immutable_ = true;
            if (TryOpen(file, code, error)) {
                path_ = file;
                return;
            }
        }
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
    std::string why;
    if (engine_ && !engine_->host().ClaimDataDirectory(dataDir_, why)) {
        Log::Warning("Another copy of the game is using " + dataDir_ + " (" + why +
                     "); this one keeps its changes in memory and stores nothing");
        OpenThrowAway(file);
        return;
    }
    SetAsideLinks(file);
    // A header whose write version this SQLite does not know opens, but only for reading: every
    // save would fail, launch after launch. That is the file's content, so it is set aside like
    // any other damage (a read-only directory or file is another matter, and keeps its store).
    if (HeaderAllowsOnlyReading(file)) {
        ReplaceAtOpen(file, "its header lets this game only read it");
        return;
    }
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
    if (IsDamage(code) || code == SQLITE_ERROR) {
        ReplaceAtOpen(file, error);
        return;
    }
    Log::Error("Preferences file " + file + " cannot be opened (" + error +
               "); this session keeps its preferences in memory only");
    OpenInMemory(ProblemOf(code));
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

const StoreStatus& PrefsStore::status() {
    Open();
    return status_;
}

void PrefsStore::SetRewriter(const void* owner, std::function<void()> rewrite) {
    if (!rewrite) {
        if (rewriteOwner_ != owner) return;
        rewriteOwner_ = nullptr;
        rewrite_ = nullptr;
        return;
    }
    rewriteOwner_ = owner;
    rewrite_ = std::move(rewrite);
}

std::optional<PrefsStore::Value> PrefsStore::Get(std::string_view key) {
    Open();
    for (int attempt = 0; attempt < 2 && get_; ++attempt) {
        sqlite3_reset(get_);
        BindKey(get_, 1, key);
        std::optional<Value> result;
        const int code = sqlite3_step(get_);
        if (code == SQLITE_ROW) {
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
        if (!IsDamage(code) || !Recover(sqlite3_errstr(code))) return result;
    }
    return std::nullopt;
}

std::optional<PrefEntry> PrefsStore::Row(std::string_view key) {
    Open();
    for (int attempt = 0; attempt < 2 && get_; ++attempt) {
        sqlite3_reset(get_);
        BindKey(get_, 1, key);
        std::optional<PrefEntry> result;
        const int code = sqlite3_step(get_);
        if (code == SQLITE_ROW) {
            result = EntryFromRow(get_, 0, 1);
            result->key = std::string(key);
        }
        sqlite3_reset(get_);
        sqlite3_clear_bindings(get_);
        if (!IsDamage(code) || !Recover(sqlite3_errstr(code))) return result;
    }
    return std::nullopt;
}

WriteResult PrefsStore::CopyRow(std::string_view from, std::string_view to) {
    if (WriteResult w = Writable(to); !w.ok()) return w;
    if (!copy_) return WriteFailed(to, WriteProblem::Failed);
    int code = 0;
    bool copied = false;
    for (int attempt = 0; attempt < 2 && copy_; ++attempt) {
        sqlite3_reset(copy_);
        BindKey(copy_, 1, from);
        BindKey(copy_, 2, to);
        errno = 0;
        code = sqlite3_step(copy_);
        stepErrno_ = prefs_sql::FailureErrno(db_);
        copied = code == SQLITE_DONE && sqlite3_changes(db_) > 0;
        sqlite3_reset(copy_);
        sqlite3_clear_bindings(copy_);
        if (!IsDamage(code) || !Recover(sqlite3_errmsg(db_))) break;
    }
    // A taken key is the caller's to avoid: nothing done, nothing wrong.
    if (code == SQLITE_CONSTRAINT) return WriteResult{WriteProblem::None, false};
    return Finish(to, code, copied);
}

void PrefsStore::ReportWriteFailure(std::string_view key, WriteProblem problem) {
    if (loggedProblem_ == problem) return;
    loggedProblem_ = problem;
    std::string where = path_.empty() ? std::string("the in-memory store") : path_;
    if (standIn_ != WriteProblem::None && db_ && problem == standIn_) {
        Log::Error("Preferences: '" + std::string(key) + "' is kept in memory only: " + WriteProblemName(problem));
        return;
    }
    Log::Error("Preferences: cannot store '" + std::string(key) + "' in " + where + ": " + WriteProblemName(problem) +
               " (" + (db_ ? sqlite3_errmsg(db_) : "the store is not open") + ")");
}

void PrefsStore::NoteResult(WriteProblem problem) {
    if (problem == WriteProblem::None) {
        status_.failing = WriteProblem::None;
        loggedProblem_ = WriteProblem::None;
        return;
    }
    if (status_.failing == problem) return;
    status_.failing = problem;
    ++status_.failureSpells;
}

WriteResult PrefsStore::Writable(std::string_view key) {
    Open();
    // The rest of a batch that already failed is skipped: SQLite may have rolled the
    // transaction back on its own, and a later write would then commit alone.
    if (batchDepth_ > 0 && batchProblem_ != WriteProblem::None) return WriteResult{batchProblem_, false};
    if (db_) return {};
    return WriteFailed(key, WriteProblem::Failed);
}

WriteResult PrefsStore::WriteFailed(std::string_view key, WriteProblem problem) {
    if (batchDepth_ > 0) {
        if (batchProblem_ == WriteProblem::None) batchProblem_ = problem;
    } else {
        NoteResult(problem);
    }
    ReportWriteFailure(key, problem);
    return WriteResult{problem, false};
}

WriteResult PrefsStore::Finish(std::string_view key, int code, bool changed) {
    if (code != SQLITE_DONE) return WriteFailed(key, ProblemOf(code, stepErrno_));
    if (!changed) return WriteResult{WriteProblem::None, false};
    if (standIn_ != WriteProblem::None) {
        // In the session's memory, not on disk: a batch says so once, at its commit.
        if (batchDepth_ == 0) {
            NoteResult(standIn_);
            ReportWriteFailure(key, standIn_);
        }
        return WriteResult{standIn_, true};
    }
    if (batchDepth_ == 0) NoteResult(WriteProblem::None);
    Committed();
    return {};
}

WriteResult PrefsStore::PutOnce(std::string_view key, Type type, const Value& v, int& code) {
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
    errno = 0;
    code = sqlite3_step(put_);
    stepErrno_ = prefs_sql::FailureErrno(db_);
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    return {};
}

WriteResult PrefsStore::Put(std::string_view key, Type type, const Value& v) {
    if (WriteResult w = Writable(key); !w.ok()) return w;
    if (!put_) return WriteFailed(key, WriteProblem::Failed);
    int code = 0;
    PutOnce(key, type, v, code);
    if (IsDamage(code) && Recover(sqlite3_errmsg(db_)) && put_) PutOnce(key, type, v, code);
    if (code == SQLITE_DONE && batchDepth_ > 0) journal_.push_back(Journal{false, std::string(key), type, v});
    return Finish(key, code, true);
}

void PrefsStore::Committed() {
    // A batch is committed once, at its end.
    if (batchDepth_ > 0) return;
    // Where the data directory is not a plain disk (a browser's storage) the host has to be told.
    if (engine_ && !path_.empty()) engine_->host().MakeDurable();
}

WriteResult PrefsStore::SetInt(std::string_view key, std::int64_t value) {
    Value v;
    v.i = value;
    return Put(key, Type::Int, v);
}

WriteResult PrefsStore::SetFloat(std::string_view key, double value) {
    // SQLite turns NaN into NULL, which the table refuses; say so instead of failing obscurely.
    if (std::isnan(value)) {
        Log::Error("Preferences: '" + std::string(key) + "' was not stored: the value is not a number");
        if (batchDepth_ > 0 && batchProblem_ == WriteProblem::None) batchProblem_ = WriteProblem::Failed;
        return WriteResult{WriteProblem::Failed, false};
    }
    Value v;
    v.f = value;
    return Put(key, Type::Float, v);
}

WriteResult PrefsStore::SetString(std::string_view key, std::string_view value) {
    Value v;
    v.s = std::string(value);
    return Put(key, Type::String, v);
}

bool PrefsStore::Has(std::string_view key) { return Get(key).has_value(); }

WriteResult PrefsStore::DeleteOnce(std::string_view key, int& code) {
    sqlite3_reset(del_);
    BindKey(del_, 1, key);
    errno = 0;
    code = sqlite3_step(del_);
    stepErrno_ = prefs_sql::FailureErrno(db_);
    WriteResult r;
    r.changed = code == SQLITE_DONE && sqlite3_changes(db_) > 0;
    sqlite3_reset(del_);
    sqlite3_clear_bindings(del_);
    return r;
}

WriteResult PrefsStore::Delete(std::string_view key) {
    if (WriteResult w = Writable(key); !w.ok()) return w;
    if (!del_) return WriteFailed(key, WriteProblem::Failed);
    int code = 0;
    WriteResult r = DeleteOnce(key, code);
    if (IsDamage(code) && Recover(sqlite3_errmsg(db_)) && del_) r = DeleteOnce(key, code);
    if (r.changed && batchDepth_ > 0) journal_.push_back(Journal{true, std::string(key), Type::String, {}});
    return Finish(key, code, r.changed);
}

void PrefsStore::BeginBatch() {
    Open();
    if (batchDepth_++ > 0) return;
    batchProblem_ = WriteProblem::None;
    journal_.clear();
    int code = 0;
    std::string error;
    // IMMEDIATE takes the write lock now, so no write of the batch can meet a busy store
    // half-way through.
    if (!db_) {
        batchProblem_ = WriteProblem::Failed;
        Log::Error("Preferences: cannot begin a batch of changes: the store is not open");
        return;
    }
    errno = 0;
    if (Exec(db_, "BEGIN IMMEDIATE", code, error)) return;
    const int failureErrno = prefs_sql::FailureErrno(db_);
    if (IsDamage(code) && Recover(error)) return;
    batchProblem_ = ProblemOf(code, failureErrno);
    if (loggedProblem_ != batchProblem_) Log::Error("Preferences: cannot begin a batch of changes: " + error);
    loggedProblem_ = batchProblem_;
}

void PrefsStore::EndTransaction(const char* sql) {
    int code = 0;
    std::string error;
    if (db_ && !sqlite3_get_autocommit(db_)) Exec(db_, sql, code, error);
}

WriteResult PrefsStore::CommitBatch() {
    if (batchDepth_ == 0) {
        Log::Error("Preferences: CommitBatch without a batch");
        return WriteResult{WriteProblem::Failed, false};
    }
    if (--batchDepth_ > 0) return WriteResult{batchProblem_, batchProblem_ == WriteProblem::None};
    WriteResult r;
    if (batchProblem_ != WriteProblem::None) {
        EndTransaction("ROLLBACK");
        Log::Error(std::string("Preferences: a batch of changes was not stored (") + WriteProblemName(batchProblem_) +
                   "); none of its changes were kept");
        r = WriteResult{batchProblem_, false};
    } else {
        int code = 0;
        std::string error;
        errno = 0;
        if (db_ && Exec(db_, "COMMIT", code, error)) {
            r = WriteResult{standIn_, true};
            if (standIn_ == WriteProblem::None) Committed();
        } else if (db_ && IsDamage(code) && Recover(error)) {
            // The fresh store took the whole batch again, in a transaction of its own.
            r = WriteResult{standIn_, true};
        } else {
            const WriteProblem problem = db_ ? ProblemOf(code, prefs_sql::FailureErrno(db_)) : WriteProblem::Failed;
            EndTransaction("ROLLBACK");
            Log::Error("Preferences: a batch of changes could not be committed (" + error +
                       "); none of its changes were kept");
            r = WriteResult{problem, false};
        }
    }
    batchProblem_ = WriteProblem::None;
    journal_.clear();
    NoteResult(r.problem);
    return r;
}

std::vector<PrefEntry> PrefsStore::List() {
    Open();
    std::vector<PrefEntry> out;
    for (int attempt = 0; attempt < 2 && list_; ++attempt) {
        out.clear();
        sqlite3_reset(list_);
        int code = 0;
        while ((code = sqlite3_step(list_)) == SQLITE_ROW) {
            PrefEntry e = EntryFromRow(list_, 1, 2);
            e.key = ColumnText(list_, 0);
            out.push_back(std::move(e));
        }
        sqlite3_reset(list_);
        if (!IsDamage(code) || access_ == Access::ReadOnly || !Recover(sqlite3_errstr(code))) break;
    }
    return out;
}

}  // namespace eng
