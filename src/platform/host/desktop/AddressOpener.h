#pragma once
#include "platform/EngineInternal.h"
// Starts the desktop's address opener (xdg-open) with the address as its one argument: no
// shell, and a clean environment that holds what a browser needs to find the player's
// session (display, locale, paths, session bus) and nothing else, so no setting of the game
// (an advertising key, say) reaches another program.
#include <string>
#include <vector>

#include <sys/types.h>

namespace eng::desktop {

// The variables passed on (when set); LC_* are passed on as a family.
extern const char* const kPassedVariables[];

// "NAME=value" entries of `environ` that pass.
std::vector<std::string> CleanEnvironment(char** environ);

class AddressOpener {
public:
    explicit AddressOpener(std::string program) : program_(std::move(program)) { children_.reserve(4); }
    ~AddressOpener();
    AddressOpener(const AddressOpener&) = delete;
    AddressOpener& operator=(const AddressOpener&) = delete;

    bool Open(const std::string& url, std::string& why);
    // Collects openers that have finished (they return at once, leaving the browser running).
    void Reap();

private:
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace eng::desktop
