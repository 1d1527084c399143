#pragma once
// The build's scene list: boot 0, garage 1, loading 2, run scenes 3 to 5.
#include <vector>

#include "platform/core/Scenes.h"

namespace scenes {

std::vector<eng::SceneDef> BuildSceneList();

}  // namespace scenes
