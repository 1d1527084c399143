#pragma once
// A private X server for window tests: Xvfb on a display number it picks itself, stopped when
// the object goes. `missing()` is true only when there is no Xvfb to start (the tests skip);
// an Xvfb that starts but does not come up is a failure, with its reason in `error()`.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class Xvfb {
public:
    explicit Xvfb(const char* screen = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "no pipe for -displayfd";
            return;
        }
        std::string fd = std::to_string(fds[1]);
        std::string geometry = screen;
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", geometry, "-nolisten", "tcp", "-noreset"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 01 /*O_WRONLY*/, 0);
        int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (spawned != 0) {
            pid_ = -1;
            missing_ = spawned == ENOENT;
            error_ = "Xvfb could not be started (error " + std::to_string(spawned) + ")";
        } else {
            display_ = ReadDisplay(fds[0]);
        }
        close(fds[0]);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return !display_.empty(); }
    bool missing() const { return missing_; }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    // Xvfb writes its display number and then, in a second write, a newline, once it accepts
    // clients. The read end must stay open until that newline is in: a server whose second
    // write meets a closed pipe dies ("Cannot write display number"), which on a busy machine
    // (the server descheduled between its two writes) took the display from under half the
    // window tests.
    std::string ReadDisplay(int fd) {
        std::string line;
        timespec start{};
        clock_gettime(CLOCK_MONOTONIC, &start);
        for (;;) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            long elapsedMs = (now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
            if (elapsedMs >= kStartMs) {
                error_ = "Xvfb did not report a display within " + std::to_string(kStartMs / 1000) + " s";
                return {};
            }
            pollfd p{fd, POLLIN, 0};
            int ready = poll(&p, 1, static_cast<int>(kStartMs - elapsedMs));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) continue;
            char buf[16];
            ssize_t n = read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                error_ = "Xvfb stopped before it reported a display (got \"" + line + "\")";
                return {};
            }
            line.append(buf, static_cast<std::size_t>(n));
            if (auto nl = line.find('\n'); nl != std::string::npos) {
                line.resize(nl);
                if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) {
                    error_ = "Xvfb reported \"" + line + "\" as its display";
                    return {};
                }
                return ":" + line;
            }
        }
    }

    static constexpr long kStartMs = 20000;  // a loaded machine starts Xvfb slowly, not never
    pid_t pid_ = -1;
    bool missing_ = false;
    std::string error_;
    std::string display_;
};

}  // namespace testing_support
