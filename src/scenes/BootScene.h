#pragma once
// Scene 0, the first the app opens: the profile, the splash forwarder, the privacy gate, and
// the objects that live for the whole app (the ads manager and the no-connection checker).
#include "platform/core/World.h"

namespace scenes {

void BuildBootScene(eng::World& world);

// The notice band and the store's notices, for a game that opens on a later scene (`--scene N`,
// a watch link): without them a notice such a start posts would wait for a boot that never comes.
void EnsureNoticeBand(eng::World& world);

}  // namespace scenes
