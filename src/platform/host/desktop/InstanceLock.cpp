#include "platform/host/desktop/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/log/Log.h"

namespace eng::desktop {

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::Claim(const std::string& dir, std::string& why) {
    if (fd_ >= 0 && dir == dir_) return true;
    const std::string file = dir + "/" + kInstanceLockName;
    // flock, not fcntl: an fcntl lock is the process's and goes with any descriptor of the file
    // the process closes, and SQLite's own fcntl locks are on the store, not on this file.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        Log::Warning("Cannot open the lock file " + file + " (" + std::strerror(errno) +
                     "); a second copy of the game on this directory would not be noticed");
        return true;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        ::close(fd);
        if (e == EWOULDBLOCK) {
            why = "another copy of the game holds " + file;
            return false;
        }
        Log::Warning("Cannot lock " + file + " (" + std::strerror(e) +
                     "); a second copy of the game on this directory would not be noticed");
        return true;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
    dir_ = dir;
    return true;
}

}  // namespace eng::desktop
