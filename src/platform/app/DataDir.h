#pragma once
// Where the game keeps the player's files (prefs.sqlite3 and what else the game saves).
#include <string>

namespace eng {

// The per-user directory the platform gives the game (~/.local/share/overtake/ on Linux, or
// under $XDG_DATA_HOME); empty, with the reason in `error`, when there is none.
std::string DefaultDataDir(std::string& error);

// Creates the directory if needed and proves a file can be written in it. False, with the
// reason in `error`, when the game could not keep the player's files there.
bool PrepareDataDir(const std::string& dir, std::string& error);

}  // namespace eng
