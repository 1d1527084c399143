#pragma once
// What the engine is told about the product it runs: its names and its icon. The engine
// itself names nothing.
#include "platform/core/Engine.h"

namespace app {

// "Overtake", data directory "overtake", settings OVERTAKE_*.
const eng::ProductNames& Product();

// An engine configuration that carries the product (names and icon); the run fills the rest.
eng::EngineConfig ProductConfig();

}  // namespace app
