// A run scene with its full road and traffic, headless: ten minutes of game time with the player
// car weaving across the road, taking gems and bonus zones and passing and hitting traffic.
// Reports simulated frames per second and heap allocations per frame after the first second
// (goal: at least 20,000 frames per second; no allocation in a frame without a contact, while a
// contact spawns its floating gem or bonus effect and writes its counter texts and log lines).
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "run/CarController.h"
#include "run/EndlessRun.h"
#include "run/GameController.h"
#include "scenes/SceneList.h"

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kRunFrames = 10 * 60 * kFramesPerSecond;

// Steers the car from side to side, as a player dodging traffic would, so the car slides,
// yaws, skids and leaves the road now and then. Nothing ends this run (EndlessRun): hits and
// the off-road timer are kept from failing it, and the gems it picks up from winning it (they
// still count, spawn and show as in a run).
class Weaver : public eng::Behaviour {
public:
    void FixedUpdate() override {
        GameController* gc = GameController::ins;
        gc->carScr->xInput = std::sin(static_cast<float>(eng::Time::time) * 0.9f);
        EndlessRun::KeepGoing(*gc, eng::Time::time, lastBack_);
    }

private:
    double lastBack_ = 0.0;
};

void BM_RunScene(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 1;
    eng::Engine engine(cfg);
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    engine.scenes().LoadImmediately(3);
    engine.world().CreateObject("Weaver")->AddComponent<Weaver>();
    // The first second: the road and the traffic are built, every piece has its first frame.
    for (int i = 0; i < kFramesPerSecond; ++i) engine.Frame(1.f / kFramesPerSecond);

    const double gameStart = eng::Time::time;
    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(1.f / kFramesPerSecond);
    const long long allocations = bench::Allocations() - before;

    bench::ReportFrames(state, allocations);
    state.counters["allocs"] = static_cast<double>(allocations);
    // Game time covered: ten minutes when nothing paused or ended the run.
    state.counters["game_s"] = eng::Time::time - gameStart;
    eng::Log::SetStderr(true);
}
BENCHMARK(BM_RunScene)->Iterations(kRunFrames)->Unit(benchmark::kMillisecond);

}  // namespace
