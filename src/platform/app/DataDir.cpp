#include "platform/app/DataDir.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace eng {

std::string DefaultDataDir(std::string& error) {
    // The XDG rules say an empty or relative XDG_DATA_HOME is to be ignored; SDL would build
    // "/overtake" out of an empty one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') ::unsetenv("XDG_DATA_HOME");
    // No organisation part: the game's own folder sits directly in the user's data directory.
    char* path = SDL_GetPrefPath("", "overtake");
    if (!path) {
        error = SDL_GetError();
        if (error.empty()) error = "the platform gives no per-user data directory";
        return {};
    }
    std::string dir = path;
    SDL_free(path);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool PrepareDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create it: " + ec.message();
        return false;
    }
    if (!fs::is_directory(dir, ec)) {
        error = "it is not a directory";
        return false;
    }
    // Permission bits do not tell the whole story (read-only mounts, root), so try for real.
    std::string probe = (fs::path(dir) / (".overtake-write-check-" + std::to_string(::getpid()))).string();
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::string("cannot write to it: ") + std::strerror(errno);
        return false;
    }
    bool wrote = ::write(fd, "x", 1) == 1;
    int writeErrno = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (!wrote) {
        error = std::string("cannot write to it: ") + std::strerror(writeErrno);
        return false;
    }
    return true;
}

}  // namespace eng
