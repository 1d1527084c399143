#pragma once
// Scene 0, the first the app opens: the profile, the splash forwarder, the privacy gate, and
// the objects that live for the whole app (the ads manager and the no-connection checker).
#include "platform/core/World.h"

namespace scenes {

void BuildBootScene(eng::World& world);

}  // namespace scenes
