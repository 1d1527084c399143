/*
 * Works out where the player's files go and proves that the place can be written to.
 * XdgDataDirectory only builds a path from the environment and touches no disk. PrepareDirectory
 * does the disk work in a fixed order: make the directories, confirm the result is one, clear old
 * probe files, then write one byte to a new probe. A refusal leaves a readable reason in `why`.
 */
#include "platform/host/desktop/DataDirectory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eng::desktop {
namespace {

bool IsAbsolute(const char* path) { return path && path[0] == '/'; }

// Keeps at least one character, so "/data//" becomes "/data" while "///" becomes "/" and not an
// empty path.
std::string Trimmed(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

// mkdir -p with owner-only permissions for every directory it makes; existing ones are left
// as they are.
bool MakeDirectories(const std::string& dir, std::string& why) {
    std::size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over the leading slash. "/a/b" yields "/a" at pos 2, then
        // npos makes substr return the whole "/a/b" and ends the loop.
        pos = dir.find('/', pos + 1);
        std::string part = dir.substr(0, pos);
        if (part.empty()) continue;
        // EEXIST is also the answer when a plain file has that name, which is why PrepareDirectory
        // checks with stat afterwards.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            why = std::string("cannot create it: ") + std::strerror(errno);
            return false;
        }
    }
    return true;
}

// Probe files a killed start left behind.
void RemoveStaleProbes(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::size_t n = std::strlen(kProbePrefix);
    while (dirent* e = ::readdir(d)) {
        if (std::strncmp(e->d_name, kProbePrefix, n) != 0) continue;
        const char* rest = e->d_name + n;
        bool digits = *rest != '\0';
        // The rest of the name must be digits to its end: ".write-check-123" is removed,
        // ".write-check-12a" stays.
        for (const char* c = rest; *c; ++c) digits = digits && *c >= '0' && *c <= '9';
        if (digits) ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

}  // namespace

std::string XdgDataDirectory(std::string_view dirName, EnvGetter env, std::string& why) {
    // The rules say an empty or relative XDG_DATA_HOME is ignored.
    if (const char* xdg = env("XDG_DATA_HOME"); IsAbsolute(xdg)) {
        std::string base = Trimmed(xdg);
        // A root base is emptied so that the join gives "/name" and not "//name".
        if (base == "/") base.clear();
        return base + "/" + std::string(dirName);
    }
    const char* home = env("HOME");
    if (!IsAbsolute(home)) {
        why = home && *home ? "HOME is not an absolute path and XDG_DATA_HOME is not set to one"
                            : "HOME is empty or unset and XDG_DATA_HOME is not set to an absolute path";
        return {};
    }
    std::string base = Trimmed(home);
    if (base == "/") base.clear();
    return base + "/.local/share/" + std::string(dirName);
}

bool PrepareDirectory(const std::string& dir, std::string& why, bool allowUnnamedProbe) {
    if (dir.empty()) {
        why = "no directory was named";
        return false;
    }
    if (!MakeDirectories(dir, why)) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "it is not a directory";
        return false;
    }
    RemoveStaleProbes(dir);
    // Permission bits do not tell the whole story (read-only mounts, root), so try for real.
    int fd = -1;
    std::string named;
#ifdef O_TMPFILE
    // Errors outside the list below, such as a file system without support for O_TMPFILE, leave fd
    // negative and lead to the named probe.
    if (allowUnnamedProbe) fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    int unnamedErrno = errno;
    // A read-only or full file system refuses the unnamed file as it would a named one.
    if (fd < 0 && allowUnnamedProbe && (unnamedErrno == EROFS || unnamedErrno == EACCES || unnamedErrno == ENOSPC ||
                                        unnamedErrno == EDQUOT || unnamedErrno == EPERM)) {
        why = std::string("cannot write to it: ") + std::strerror(unnamedErrno);
        return false;
    }
#endif
    if (fd < 0) {
        named = dir + "/" + kProbePrefix + std::to_string(::getpid());
        fd = ::open(named.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            why = std::string("cannot write to it: ") + std::strerror(errno);
            return false;
        }
    }
    // A byte is really written because creating a file can succeed where storing data fails.
    bool wrote = ::write(fd, "x", 1) == 1;
    // Saved at once, since close and unlink may change errno before the message is built.
    int writeErrno = errno;
    ::close(fd);
    if (!named.empty()) ::unlink(named.c_str());
    if (!wrote) {
        why = std::string("cannot write to it: ") + std::strerror(writeErrno);
        return false;
    }
    return true;
}

}  // namespace eng::desktop
