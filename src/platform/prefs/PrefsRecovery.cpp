// The store's side for files that are not what they should be: a damaged store, found at open
// or during play, a link in the store's place, and a data directory another copy of the game
// owns. Whatever happens here, nothing is deleted and nothing outside the data directory is
// touched.
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/clock/Clock.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsSql.h"
#include "platform/prefs/PrefsStore.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using prefs_sql::Exec;
using prefs_sql::ProblemOf;

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Anything at `name`, a dangling link included.
bool Taken(const std::string& name) {
    struct stat st {};
    return ::lstat(name.c_str(), &st) == 0 || errno != ENOENT;
}

// "prefs.sqlite3.corrupt-20250307T210500Z", with -2, -3 ... when that name (or a companion's)
// is taken.
std::string AsideName(const std::string& file) {
    std::string stamp = Clock::UtcNow().ToIso8601();
    std::string compact;
    for (char c : stamp)
        if (c != '-' && c != ':') compact += c;
    std::string base = file + ".corrupt-" + compact;
    std::string name = base;
    for (int n = 2; Taken(name) || Taken(name + "-wal") || Taken(name + "-journal"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// A rename that never replaces what is at `to`: an earlier copy is never lost to a later one.
int RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    if (Taken(to)) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string FileName(const std::string& path) { return fs::path(path).filename().string(); }

// One row as it is stored, whatever its form, to be written again as it was.
struct SavedRow {
    std::string key, type;
    int storage = SQLITE_NULL;
    sqlite3_int64 i = 0;
    double f = 0.0;
    std::string bytes;
};

// The rows of the damaged store that still read, up to the first that does not.
std::vector<SavedRow> Salvage(sqlite3* db) {
    std::vector<SavedRow> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        SavedRow r;
        auto text = [&](int col) {
            const void* p = sqlite3_column_blob(st, col);
            const int n = sqlite3_column_bytes(st, col);
            return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
        };
        r.key = text(0);
        r.type = text(1);
        r.storage = sqlite3_column_type(st, 2);
        if (r.storage == SQLITE_INTEGER) r.i = sqlite3_column_int64(st, 2);
        else if (r.storage == SQLITE_FLOAT) r.f = sqlite3_column_double(st, 2);
        else r.bytes = text(2);
        if (r.storage != SQLITE_NULL) rows.push_back(std::move(r));
    }
    sqlite3_finalize(st);
    return rows;
}

int Restore(sqlite3* db, const std::vector<SavedRow>& rows) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1, &st,
                           nullptr) != SQLITE_OK)
        return 0;
    int restored = 0;
    for (const SavedRow& r : rows) {
        sqlite3_bind_text(st, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, r.type.data(), static_cast<int>(r.type.size()), SQLITE_STATIC);
        if (r.storage == SQLITE_INTEGER) sqlite3_bind_int64(st, 3, r.i);
        else if (r.storage == SQLITE_FLOAT) sqlite3_bind_double(st, 3, r.f);
        else if (r.storage == SQLITE_BLOB)
            sqlite3_bind_blob(st, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC);
        else sqlite3_bind_text(st, 3, r.bytes.data(), static_cast<int>(r.bytes.size()), SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_DONE) ++restored;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
    return restored;
}

}  // namespace

bool PrefsStore::MoveAside(const std::string& file, std::string& aside, std::string& error) {
    int rc = EEXIST;
    for (int tries = 0; rc == EEXIST && tries < 100; ++tries) {
        aside = AsideName(file);
        rc = RenameNoReplace(file, aside);
    }
    if (rc != 0) {
        error = std::strerror(rc);
        return false;
    }
    // A WAL left beside a broken file would be replayed into the fresh one.
    for (const char* companion : kCompanions)
        if (Taken(file + companion)) RenameNoReplace(file + companion, aside + companion);
    return true;
}

bool PrefsStore::SetAsideLinks(const std::string& file) {
    auto isLink = [](const std::string& name) {
        struct stat st {};
        return ::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    };
    if (isLink(file)) {
        std::string aside, error;
        if (!MoveAside(file, aside, error)) {
            Log::Error("Preferences file " + file + " is a symbolic link, not the game's own file, and could not be moved to " +
                       aside + " (" + error + "); this session keeps its preferences in memory only");
            return true;
        }
        Log::Error("Preferences file " + file + " is a symbolic link, not the game's own file; moved the link to " +
                   aside + " (its target is left as it is) and started with empty preferences");
        status_.keptAs = FileName(aside);
        ++status_.replacements;
        status_.replacedAtOpen = true;
        return true;
    }
    for (const char* companion : kCompanions) {
        const std::string name = file + companion;
        if (!isLink(name)) continue;
        std::string aside = AsideName(file) + companion;
        if (RenameNoReplace(name, aside) == 0)
            Log::Warning("Preferences: " + name + " is a symbolic link; moved it to " + aside + " unread");
    }
    return false;
}

void PrefsStore::ReplaceAtOpen(const std::string& file, const std::string& why) {
    std::string aside, moveError;
    if (!MoveAside(file, aside, moveError)) {
        Log::Error("Preferences file " + file + " is not a readable database (" + why + ") and could not be moved to " +
                   aside + " (" + moveError + "); this session keeps its preferences in memory only");
        OpenInMemory(WriteProblem::Failed);
        return;
    }
    Log::Error("Preferences file " + file + " is not a readable database (" + why + "); moved it to " + aside +
               " and started with empty preferences");
    status_.keptAs = FileName(aside);
    ++status_.replacements;
    status_.replacedAtOpen = true;
    int code = 0;
    std::string error;
    if (TryOpen(file, code, error)) {
        path_ = file;
        return;
    }
    Log::Error("Preferences file " + file + " cannot be opened (" + error +
               "); this session keeps its preferences in memory only");
    OpenInMemory(ProblemOf(code));
}

bool PrefsStore::Recover(const std::string& why) {
    if (recovering_ || access_ == Access::ReadOnly || path_.empty() || !db_) return false;
    recovering_ = true;
    const std::vector<SavedRow> rows = Salvage(db_);
    const std::string file = path_;
    Close();  // the damaged connection goes, and the transaction it had open with it
    path_.clear();
    std::string aside, error;
    if (!MoveAside(file, aside, error)) {
        Log::Error("Preferences file " + file + " turned out damaged during play (" + why +
                   ") and could not be moved to " + aside + " (" + error +
                   "); this session keeps its preferences in memory only");
        OpenInMemory(WriteProblem::Failed);
    } else {
        status_.keptAs = FileName(aside);
        ++status_.replacements;
        status_.replacedAtOpen = false;
        int code = 0;
        if (TryOpen(file, code, error)) {
            path_ = file;
        } else {
            Log::Error("Preferences file " + file + " cannot be opened (" + error +
                       "); this session keeps its preferences in memory only");
            OpenInMemory(ProblemOf(code));
        }
    }
    if (!db_) {
        recovering_ = false;
        return false;
    }
    // What still read, the open batch's changes and the live state, in one transaction: inside
    // a batch it stays open for the batch's remaining writes and its commit.
    const bool ownTransaction = batchDepth_ == 0;
    int code = 0;
    bool ok = Exec(db_, "BEGIN IMMEDIATE", code, error);
    const int restored = Restore(db_, rows);
    const std::vector<Journal> journal = std::move(journal_);
    journal_.clear();
    for (const Journal& j : journal) {
        if (j.erase) DeleteOnce(j.key, code);
        else PutOnce(j.key, j.type, j.value, code);
        ok = ok && (code == SQLITE_DONE);
        if (batchDepth_ > 0) journal_.push_back(j);
    }
    batchProblem_ = WriteProblem::None;
    if (ownTransaction) ++batchDepth_;
    if (rewrite_) rewrite_();
    if (ownTransaction) {
        --batchDepth_;
        ok = ok && batchProblem_ == WriteProblem::None && Exec(db_, "COMMIT", code, error);
        if (!ok) EndTransaction("ROLLBACK");
        batchProblem_ = WriteProblem::None;
        journal_.clear();
        if (ok) Committed();
    } else {
        ok = ok && batchProblem_ == WriteProblem::None;
    }
    if (!path_.empty())
        Log::Error("Preferences file " + file + " turned out damaged during play (" + why + "); moved it to " + aside +
                   " and carried " + std::to_string(restored) + " stored values and the game's live state over to a fresh store");
    recovering_ = false;
    return ok;
}

void PrefsStore::OpenThrowAway(const std::string& file) {
    OpenInMemory(WriteProblem::InUse);
    status_.throwAway = true;
    if (!db_) return;
    // The other copy's values, read and never written: the player sees their own garage.
    // ATTACH takes the file name as a bound value, so no path can become SQL.
    const std::string uri = prefs_sql::ReadOnlyUri(file, false);
    sqlite3_stmt* st = nullptr;
    int code = 0;
    std::string error;
    if (sqlite3_prepare_v2(db_, "ATTACH DATABASE ?1 AS other", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, uri.c_str(), -1, SQLITE_TRANSIENT);
    const bool attached = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!attached) return;
    if (!Exec(db_, "INSERT OR REPLACE INTO main.prefs SELECT key, type, value FROM other.prefs", code, error))
        Log::Info("Preferences: the other copy's store could not be read (" + error + "); this one starts empty");
    Exec(db_, "DETACH DATABASE other", code, error);
}

}  // namespace eng
