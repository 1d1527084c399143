#pragma once
// The build's scene list: boot 0, garage 1, loading 2, run scenes 3 to 5.
#include <vector>

#include "platform/core/Scenes.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList();

// The scenes' preparation forgets what this process has made already, so the next load makes it
// again as a first one would (tests of the first load, run in a process with others).
void ForgetPreparedContent();

}  // namespace scenes
