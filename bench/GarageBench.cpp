// The garage's steady frames: the turntable's base spinning on its own, and a finger dragging
// the turntable round (a touch moves every frame). Reports heap allocations per frame, which
// should be none once the scene runs; and the cost of opening the garage (build and first frame).
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "scenes/SceneList.h"

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr int kGarageScene = 1;

eng::EngineConfig Seeded() {
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 11;
    return cfg;
}

void OpenGarage(eng::Engine& engine) {
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    eng::Prefs::SetInt("pp", 1);
    engine.scenes().LoadImmediately(kGarageScene);
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
}

void BM_GarageIdleFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine(Seeded());
    OpenGarage(engine);
    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(kFrame);
    bench::ReportFrames(state, bench::Allocations() - before);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_GarageIdleFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

void BM_GarageDragFrame(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine(Seeded());
    OpenGarage(engine);
    eng::InputSystem& input = engine.Get<eng::InputSystem>();
    input.InjectTouch(0, eng::TouchPhase::Began, {900.f, 500.f});
    engine.Frame(kFrame);
    float x = 800.f;
    const long long before = bench::Allocations();
    for (auto _ : state) {
        x = x > 100.f ? x - 1.f : 800.f;
        input.InjectTouch(0, eng::TouchPhase::Moved, {x, 500.f});
        engine.Frame(kFrame);
    }
    bench::ReportFrames(state, bench::Allocations() - before);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_GarageDragFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Opening the garage: its build (panels, turntable, the saved category's car) and first frame.
void BM_GarageOpen(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::Engine engine(Seeded());
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    eng::Prefs::SetInt("pp", 1);
    for (auto _ : state) {
        engine.scenes().LoadImmediately(kGarageScene);
        engine.Frame(kFrame);
    }
    state.counters["objects"] = static_cast<double>(engine.world().objects().size());
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_GarageOpen)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
