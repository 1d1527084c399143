#pragma once
// Scene 2, the loading screen every change between garage and run passes through.
#include "platform/core/World.h"

namespace scenes {

void BuildLoadingScene(eng::World& world);

}  // namespace scenes
