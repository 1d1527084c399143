/*
 * Starts the game with posix_spawn, waits for it to end and returns its exit code with all it
 * wrote to both output streams. The streams go to files in a temporary directory, read only after
 * the child has ended, so a talkative child cannot block on a full pipe.
 */
#pragma once
// Runs the overtake binary as a player would (no shell), with its output captured.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace testing_support {

struct RunResult {
    // Stays -1 when the process could not be started.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// env: extra "NAME=value" entries on top of this process's environment.
inline RunResult RunOvertake(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    TempDir io;
    std::string outPath = io / "stdout", errPath = io / "stderr";
    // argv points into these strings, so the list must be complete before the first pointer is
    // taken; growing it later could move them.
    std::vector<std::string> argStore{OVERTAKE_BINARY};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Keeps the '=' so that only whole names match: "HOME=/tmp" replaces an inherited HOME but
        // leaves HOMEPAGE alone.
        std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const auto& mine : env) replaced |= mine.starts_with(name);
        if (!replaced) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, OVERTAKE_BINARY, &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // Death by a signal is reported as a shell does, 128 plus its number: 139 for signal 11.
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace testing_support
