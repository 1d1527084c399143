// A whole run scene (profile, run controller, player car, panels, road and traffic) after its
// first three seconds (target panel gone, fade done, traffic built), with the steering buttons
// pressed and released as a player would. Reports heap allocations per frame (goal: 0).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "run/GameController.h"
#include "scenes/SceneList.h"

namespace {

constexpr int kFramesPerSecond = 60;

void BM_RunControllerFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 7;
    eng::Engine engine(cfg);
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    engine.scenes().LoadImmediately(3);
    for (int i = 0; i < 3 * kFramesPerSecond; ++i) engine.Frame(1.f / kFramesPerSecond);
    GameController* gc = GameController::ins;

    long long frame = 0;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        // Hold right for half a second, release, hold left, release.
        const long long phase = frame % (2 * kFramesPerSecond);
        if (phase == 0) gc->Btn_Turn_Down(1);
        else if (phase == kFramesPerSecond / 2) gc->Btn_Turn_Down(0);
        else if (phase == kFramesPerSecond) gc->Btn_Turn_Down(-1);
        else if (phase == kFramesPerSecond * 3 / 2) gc->Btn_Turn_Down(0);
        engine.Frame(1.f / kFramesPerSecond);
        ++frame;
    }
    const long long allocations = bench::Allocations() - before;
    bench::ReportFrames(state, allocations);
    state.counters["allocs"] = static_cast<double>(allocations);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_RunControllerFrame)->Iterations(60 * kFramesPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
