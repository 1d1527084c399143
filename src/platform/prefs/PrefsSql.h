#pragma once
#include "platform/EngineInternal.h"
// The few SQLite helpers the store and its recovery share.
#include <sqlite3.h>

#include <cerrno>
#include <string>

#include "platform/prefs/Prefs.h"

namespace eng::prefs_sql {

inline bool Exec(sqlite3* db, const char* sql, int& code, std::string& error) {
    char* msg = nullptr;
    code = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    if (code == SQLITE_OK) return true;
    error = msg ? msg : sqlite3_errstr(code);
    sqlite3_free(msg);
    return false;
}

// The file's content is at fault: it has to go, however the statement that met it was meant.
inline bool IsDamage(int code) { return code == SQLITE_CORRUPT || code == SQLITE_NOTADB; }

// The system's errno of the failure (sqlite3_system_errno, read before the statement is reset)
// tells a write refused for room (a full disk, a quota, a file size limit: SQLite reports some of
// these as plain I/O errors) from other I/O errors.
inline WriteProblem ProblemOf(int code, int e = 0) {
    if (code == SQLITE_IOERR) {
        if (e == ENOSPC || e == EFBIG || e == EDQUOT) return WriteProblem::DiskFull;
        if (e == EROFS || e == EACCES || e == EPERM) return WriteProblem::NotWritable;
    }
    switch (code) {
        case SQLITE_FULL: return WriteProblem::DiskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return WriteProblem::InUse;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
        case SQLITE_AUTH: return WriteProblem::NotWritable;
        default: return WriteProblem::Failed;
    }
}

// "file:" + the path with every byte that a URI gives a meaning (or that is not plain) written
// %XX, so no path can add an option of its own; the store is opened read-only through it.
inline std::string ReadOnlyUri(const std::string& file, bool immutable) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '.' || c == '-' || c == '_' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    uri += immutable ? "?mode=ro&immutable=1" : "?mode=ro";
    return uri;
}

// The errno of the call that just failed (errno cleared before it): SQLite's own record where it
// kept one, else what the system left, which is how a write past a file size limit shows.
inline int FailureErrno(sqlite3* db) {
    const int captured = errno;
    const int kept = db ? sqlite3_system_errno(db) : 0;
    return kept ? kept : captured;
}

inline constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value NOT NULL)";

}  // namespace eng::prefs_sql
