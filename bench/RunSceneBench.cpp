// A run scene's road and traffic conveyor, headless: ten minutes of game time with the player
// car weaving across the road. Reports simulated frames per second and heap allocations per
// frame after the first second (goal: 0 allocations, at least 20,000 frames per second).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "run/CarController.h"
#include "scenes/TrackBuilder.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kRunFrames = 10 * 60 * kFramesPerSecond;

// Steers the car from side to side, as a player dodging traffic would, so the car slides,
// yaws, skids and leaves the road now and then.
class Weaver : public eng::Behaviour {
public:
    CarController* car = nullptr;
    void FixedUpdate() override { car->xInput = std::sin(static_cast<float>(eng::Time::time) * 0.9f); }
};

void BuildScene(eng::World& w) {
    eng::SceneObject* controller = w.CreateObject("GameController");
    eng::SceneObject* carObj = w.CreateObject("PlayerCar");
    w.CreateObject("Body", carObj->transform());
    auto* car = carObj->AddComponent<CarController>();
    eng::SceneObject* panel = w.CreateObject("GamePlayPanel");
    scenes::BuildTrack(w, scenes::TrackSlots{controller, car, panel, 3});
    controller->AddComponent<Weaver>()->car = car;
}

void BM_RunScene(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 1;
    eng::Engine engine(cfg);
    engine.scenes().SetBuildList({eng::SceneDef{"Run", BuildScene, nullptr}});
    engine.scenes().LoadImmediately(0);
    // The first second: the road and the traffic are built, every piece has its first frame.
    for (int i = 0; i < kFramesPerSecond; ++i) engine.Frame(1.f / kFramesPerSecond);

    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(1.f / kFramesPerSecond);
    const long long allocations = bench::Allocations() - before;

    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["allocs"] = static_cast<double>(allocations);
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_RunScene)->Iterations(kRunFrames)->Unit(benchmark::kMillisecond);

}  // namespace
