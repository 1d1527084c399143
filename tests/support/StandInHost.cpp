// Every engine a test hands no host of its own runs on a fresh test host: no browser, no network
// probe, no files outside its data directory. Chosen here once for the whole test program.
#include "platform/core/Engine.h"
#include "platform/host/TestHost.h"

namespace {
const bool kChosen = (eng::Engine::SetStandInHost(&eng::TestHost::Make), true);
}
