#pragma once
// Paths that are not plain files, for readers that must refuse them: a FIFO (whose open would
// wait for a writer), a directory, an endless device. While a HostileFiles lives, a helper
// thread opens the FIFO for writing now and then, so a reader that does block on it is let go
// and the test fails instead of hanging.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "support/TempDir.h"

namespace testing_support {

class HostileFiles {
public:
    explicit HostileFiles(const TempDir& dir) : fifo(dir / "fifo"), directory(dir / "directory") {
        ::mkfifo(fifo.c_str(), 0600);
        ::mkdir(directory.c_str(), 0700);
        releaser_ = std::thread([this] {
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) ::close(fd);
            }
        });
    }
    ~HostileFiles() {
        stop_ = true;
        releaser_.join();
    }
    HostileFiles(const HostileFiles&) = delete;
    HostileFiles& operator=(const HostileFiles&) = delete;

    const std::string fifo;
    const std::string directory;
    static constexpr const char* endless = "/dev/zero";

private:
    std::atomic<bool> stop_{false};
    std::thread releaser_;
};

}  // namespace testing_support
