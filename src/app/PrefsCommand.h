#pragma once
// `overtake prefs list | get KEY | set KEY int|float|string VALUE | delete KEY`: the player's
// preferences store from the command line, in the data directory the game would use.
#include "app/Options.h"

namespace app {

// options.command holds "prefs" and the words after it. Returns the exit code.
int RunPrefsCommand(const Options& options);

}  // namespace app
