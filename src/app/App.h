#pragma once
// The `overtake` program once its command line is read: the game run and the prefs command.
// Exit codes: 0 done, 2 bad usage, 3 a directory or file the run needs cannot be written,
// 4 the input script failed (eng::InputScript::kExitCode), 5 a rule of the game broke while the
// explorer played.
#include <string>

#include "app/Options.h"

namespace app {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoBackend = 1;  // nothing to draw on (a page without WebGL 2)
inline constexpr int kExitUsage = 2;
inline constexpr int kExitUnwritable = 3;
inline constexpr int kExitRuleBroken = 5;

// Prints the usage line and the reason on stderr; returns kExitUsage.
int UsageError(const std::string& reason);

// The game on this build's host (MakeHost): in a window unless --headless, or headless with one
// line when no display can be opened.
int RunGame(Options options);

}  // namespace app
