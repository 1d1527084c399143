#pragma once
// The `overtake` program once its command line is read: the game run and the prefs command.
// Exit codes: 0 done, 2 bad usage, 3 a directory or file the run needs cannot be written,
// 4 the input script failed (eng::InputScript::kExitCode), 5 a rule of the game broke while the
// explorer played.
#include <memory>

#include "app/Options.h"

namespace eng {
class Backend;
class Engine;
class Host;
}  // namespace eng

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnwritable = 3;
inline constexpr int kExitRuleBroken = 5;

// Prints the usage line and the reason on stderr; returns kExitUsage.
int UsageError(const std::string& reason);
// The data directory asked for, or the host's per-user default, created and proven writable.
// False (with one line on stderr naming the directory and the reason) when the game cannot
// keep the player's files there.
bool ResolveDataDir(eng::Host& host, const std::string& requested, std::string& dir);

class GameRun {
public:
    explicit GameRun(Options options);
    ~GameRun();
    int Run();

private:
    // The window unless --headless or no display can be opened (then headless, with one line).
    std::unique_ptr<eng::Backend> MakeBackend(eng::Engine& engine, bool& windowed);

    Options options_;
};

}  // namespace app
