#include "platform/host/desktop/AddressOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace eng::desktop {

const char* const kPassedVariables[] = {"DISPLAY",         "WAYLAND_DISPLAY",       "XAUTHORITY",
                                        "LANG",            "LANGUAGE",              "PATH",
                                        "HOME",            "XDG_RUNTIME_DIR",       "DBUS_SESSION_BUS_ADDRESS",
                                        "XDG_CURRENT_DESKTOP", "XDG_DATA_DIRS",     "BROWSER",
                                        nullptr};

std::vector<std::string> CleanEnvironment(char** env) {
    std::vector<std::string> out;
    for (char** e = env; e && *e; ++e) {
        std::string_view entry(*e);
        std::size_t eq = entry.find('=');
        // An entry without '=' has no name to compare, so it is dropped.
        if (eq == std::string_view::npos) continue;
        std::string_view name = entry.substr(0, eq);
        bool pass = name.substr(0, 3) == "LC_";
        for (const char* const* v = kPassedVariables; !pass && *v; ++v) pass = name == *v;
        if (pass) out.emplace_back(entry);
    }
    return out;
}

AddressOpener::~AddressOpener() { Reap(); }

void AddressOpener::Reap() {
    // With WNOHANG the call returns 0 while the child still runs, and only then is the pid kept. A
    // collected child gives its pid and an error gives -1, and both remove the entry.
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool AddressOpener::Open(const std::string& url, std::string& why) {
    std::vector<std::string> env = CleanEnvironment(environ);
    std::vector<char*> envp;
    envp.reserve(env.size() + 1);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string address = url;
    std::string program = program_;
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // The browser gets the terminal's three descriptors and nothing else of the game's: not the
    // store, the log or the fonts, whatever a library opened without close-on-exec.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // The program is looked up in the game's own PATH, which is the one passed on as well.
    int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        why = rc == ENOENT ? program_ + " is not installed" : "starting " + program_ + " failed: " + std::strerror(rc);
        return false;
    }
    children_.push_back(pid);
    return true;
}

}  // namespace eng::desktop
