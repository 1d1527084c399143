#pragma once
// The profile object that every scene which may open first carries: the profile on the root,
// the sound manager on child 0, and the sound manager's template child for temporary sounds.
#include "platform/core/World.h"

class comunication;

namespace scenes {

comunication* BuildProfileObject(eng::World& world);

}  // namespace scenes
