// The engine core's frame loop under load: a headless world of 2,000 live behaviours, each doing
// a little work per update. Reports frames per second, nanoseconds per behaviour per frame and
// heap allocations per steady-state frame (goal: 0 allocations, under 50 ns per behaviour).
// The routine variant adds one timed routine per behaviour.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"

namespace {

constexpr int kBehaviours = 2000;

class Drifter : public eng::Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    void Update() override { transform()->localPosition.z -= speed * eng::Time::deltaTime; }
    void LateUpdate() override {
        if (transform()->localPosition.z < -100.f) transform()->localPosition.z += 200.f;
    }
    float speed = 10.f;
    int steps = 0;
};

// The same load with one endless timed routine per behaviour, resumed every frame: the
// scheduler's share of a frame.
class Ticker : public Drifter {
public:
    void Start() override { StartRoutine(Tick()); }
    eng::Routine Tick() {
        for (;;) {
            co_await eng::NextFrame{};
            ++ticks;
        }
    }
    int ticks = 0;
};

template <class B> void FrameLoop(benchmark::State& state) {
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 1;
    eng::Engine engine(cfg);
    engine.scenes().SetBuildList({eng::SceneDef{"Bench", [](eng::World& w) {
        // Ten roads of 200 cars: a parent each, as the game's spawned trees are.
        for (int road = 0; road < kBehaviours / 200; ++road) {
            eng::SceneObject* parent = w.CreateObject("Road");
            for (int i = 0; i < 200; ++i) {
                eng::SceneObject* car = w.CreateObject("Car", parent->transform());
                car->transform()->localPosition.z = static_cast<float>(i);
                car->AddComponent<B>();
            }
        }
    }, nullptr}});
    engine.scenes().LoadImmediately(0);
    // Starts, first-frame bookkeeping and reserve growth happen here, not in the measurement.
    for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60.f);

    long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(1.f / 60.f);
    long long allocations = bench::Allocations() - before;

    auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    // Seconds per behaviour-update, printed with its SI prefix (e.g. 12ns).
    state.counters["per_behaviour"] =
        benchmark::Counter(frames * kBehaviours, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    eng::Log::SetStderr(true);
}
void BM_FrameLoop(benchmark::State& state) { FrameLoop<Drifter>(state); }
void BM_FrameLoopWithRoutines(benchmark::State& state) { FrameLoop<Ticker>(state); }
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLoopWithRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
