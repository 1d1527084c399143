/*
 * Reads a whole file into a string, but only a regular file within a byte cap. The path is opened
 * first and then checked through the open descriptor, so checks and reads concern the same file
 * even if the path is replaced meanwhile. Each failure leaves out empty and puts the reason in
 * why; success leaves why as it was.
 */
#include "platform/text/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace eng {
namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

// Closes the descriptor on every return path; copying is deleted because two owners would close it
// twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& why) {
    out.clear();
    // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = std::string("it is ") + KindOf(st.st_mode) + ", not a regular file";
        return false;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        why = tooLarge + " (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    // The size may change while it is read: read one byte past the cap to notice growth.
    out.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t have = 0;
    while (true) {
        // With maxBytes 100 and a file that starts at 40 bytes, the buffer grows 41, 82, 101.
        // Filling all 101 proves the file is too large, while exactly 100 bytes ends at the zero
        // read below.
        if (have == out.size()) {
            if (out.size() > maxBytes) {
                why = tooLarge;
                out.clear();
                return false;
            }
            out.resize(std::min(maxBytes + 1, out.size() * 2));
        }
        ssize_t n = ::read(fd.get(), out.data() + have, out.size() - have);
        if (n < 0) {
            // A signal interrupted the read before any data came, so try again.
            if (errno == EINTR) continue;
            why = std::strerror(errno);
            out.clear();
            return false;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    // Drops the spare byte, and more if the file shrank.
    out.resize(have);
    return true;
}

}  // namespace eng
