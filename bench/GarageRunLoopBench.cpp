// Garage, run, garage, again and again, played headless by the autopilot: the heap the game
// holds each time it is back in the garage, once the first loops have filled every pool and
// cache. A loop that keeps something shows as the same few bytes more on every return;
// heap_bytes_per_loop is that growth (glibc's count of bytes in use, not resident pages, so
// fragmentation and the allocator's own caches do not blur it).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "autopilot/Autopilot.h"
#include "platform/core/Engine.h"
#include "platform/host/TestHost.h"
#include "platform/log/Log.h"
#include "scenes/SceneList.h"

namespace {

constexpr int kWarmUpLoops = 5;
constexpr int kMaxFramesPerLoop = 60 * 60 * 30;  // half an hour of game time
constexpr int kGarageScene = 1;
constexpr int kFirstRunScene = 3;

// The test host without its record of pulses: that list is the host's, not the game's, and
// would grow with every pass and hit.
class QuietHost : public eng::TestHost {
public:
    void Vibrate(eng::HapticKind) override {}
};

// Frames until the game is back in the garage after a run; false if it never is.
bool OneLoop(eng::Engine& engine) {
    bool ran = false;
    for (int f = 0; f < kMaxFramesPerLoop; ++f) {
        engine.Frame(1.f / 60.f);
        const int scene = engine.scenes().activeSceneIndex();
        if (scene >= kFirstRunScene) ran = true;
        else if (ran && scene == kGarageScene) return true;
    }
    return false;
}

void BM_GarageRunLoop(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 1;
    cfg.nowOverride = "2025-03-07T21:05:00Z";
    eng::Engine engine(cfg);
    QuietHost host;
    engine.SetHost(&host);
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    engine.Get<autopilot::Autopilot>().Engage(1);
    engine.scenes().LoadImmediately(kGarageScene);
    for (int i = 0; i < kWarmUpLoops; ++i) OneLoop(engine);

    const double before = static_cast<double>(mallinfo2().uordblks);
    int loops = 0;
    for (auto _ : state) {
        if (!OneLoop(engine)) {
            state.SkipWithError("the autopilot did not come back to the garage");
            break;
        }
        ++loops;
    }
    const double after = static_cast<double>(mallinfo2().uordblks);
    if (loops > 0) state.counters["heap_bytes_per_loop"] = (after - before) / loops;
    state.counters["heap_mb"] = after / (1024.0 * 1024.0);
    engine.SetHost(nullptr);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_GarageRunLoop)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace
