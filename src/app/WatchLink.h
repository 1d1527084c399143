#pragma once
// A run to watch handed in from outside (--watch, a shared link's watch=). It is outside input:
// checked whole before anything of it is used. A recording that reads waits for the garage,
// where the profile is live, and plays at once; one that does not is said on the screen once
// and the game goes on in the garage as usual.
#include <string>

#include "platform/core/Engine.h"

namespace app {

// The notice a recording that cannot be played leaves on the screen.
inline constexpr const char* kBadWatchLinkText = "This watch link cannot be played: it is damaged or from another version.";

void QueueWatch(eng::Engine& engine, const std::string& text);

}  // namespace app
