// Every engine a benchmark hands no host of its own runs on a fresh test host: a measurement
// starts no browser and probes no network. Chosen here once for the whole benchmark program.
#include "platform/core/Engine.h"
#include "platform/host/TestHost.h"

namespace {
const bool kChosen = (eng::Engine::SetStandInHost(&eng::TestHost::Make), true);
}
