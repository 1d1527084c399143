// The boot flow's steady frames: the boot scene with its persistent objects (the no-connection
// checker asks for the network state every frame), and the loading screen's fake progress run.
// Reports heap allocations per frame; the loading screen rebuilds its percentage label when the
// number changes, which is the only work it should cost.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "boot/LoadingScreenManager.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "scenes/SceneList.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

eng::EngineConfig Seeded() {
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 11;
    return cfg;
}

// The boot scene between its start and the 10 s forward.
void BM_BootSceneFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine(Seeded());
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    engine.scenes().LoadImmediately(0);
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(kFrame);
    bench::ReportFrames(state, bench::Allocations() - before);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_BootSceneFrame)->Iterations(500)->Unit(benchmark::kMicrosecond);

// One frame of the fake progress run: a fill and, when the number changes, the label.
void BM_LoadingFakeRunFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine(Seeded());
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    long long allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LoadingScreenManager::sceneToLoad = 0;
        engine.scenes().LoadImmediately(2);
        engine.Frame(kFrame);  // start-up: colour, range, background
        state.ResumeTiming();
        const long long before = bench::Allocations();
        for (int i = 0; i < 30; ++i) engine.Frame(kFrame);  // always inside the fake run (38+ frames)
        allocations += bench::Allocations() - before;
        frames += 30;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["frames"] = static_cast<double>(frames);
    LoadingScreenManager::sceneToLoad = -1;
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_LoadingFakeRunFrame)->Iterations(50)->Unit(benchmark::kMicrosecond);

}  // namespace
