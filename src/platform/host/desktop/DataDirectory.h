#pragma once
#include "platform/EngineInternal.h"
// Where the desktop keeps the player's files, by the XDG base-directory rules.
#include <string>
#include <string_view>

namespace eng::desktop {

using EnvGetter = const char* (*)(const char* name);

// $XDG_DATA_HOME/dirName when XDG_DATA_HOME is an absolute path, else $HOME/.local/share/dirName
// when HOME is one. Empty, with the reason in `why`, when neither is: an empty or relative
// HOME must never put the player's files at the root of the file system or in the current
// directory.
std::string XdgDataDirectory(std::string_view dirName, EnvGetter env, std::string& why);

// Creates the directory and its missing parents owner-only (0700), and proves a file can be
// written in it. The probe leaves nothing behind, even when the game is killed during it: it is
// an unnamed file where the file system allows one, else a named one that the next start
// removes (kProbePrefix followed by a process id).
inline constexpr const char* kProbePrefix = ".write-check-";
bool PrepareDirectory(const std::string& dir, std::string& why, bool allowUnnamedProbe = true);

}  // namespace eng::desktop
