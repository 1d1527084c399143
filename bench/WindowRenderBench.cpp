// Run scene 3 drawn in a real window (needs a display: run under `xvfb-run -a`), frames as fast
// as they come: frames per second at quality 0 and 2, and heap allocations per frame once the
// scene runs (goal: 0; the renderer reuses its buffers). Skipped when no window opens.
#include <benchmark/benchmark.h>

#include <string>

#include "AllocCounter.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/SceneObject.h"
#include "run/EndlessRun.h"
#include "scenes/SceneList.h"

namespace {

void BM_WindowRender(benchmark::State& state) {
    const int quality = static_cast<int>(state.range(0));
    eng::Log::SetStderr(false);
    eng::EngineConfig cfg;
    cfg.seeded = true;
    cfg.seed = 1;
    eng::Engine engine(cfg);
    eng::sdl::WindowOptions w;
    w.paced = false;
    w.vsync = false;
    w.openAudio = false;
    std::string why;
    auto window = eng::sdl::OpenWindow(engine, w, why);
    if (!window) {
        state.SkipWithError(("no window: " + why).c_str());
        return;
    }
    engine.SetBackend(window.get());
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    engine.scenes().LoadImmediately(3);
    // The road, not the results screen: the car would otherwise lose its armour mid-measure.
    engine.world().CreateObject("EndlessRun")->AddComponent<EndlessRun>();
    // The first two seconds: the road and traffic are built and every mesh, picture and glyph
    // on screen has been uploaded once.
    for (int i = 0; i < 120; ++i) {
        eng::QualitySettings::SetQualityLevel(quality, false);
        engine.Frame(1.f / 60.f);
    }
    const long long before = bench::Allocations();
    for (auto _ : state) engine.Frame(1.f / 60.f);
    const long long allocations = bench::Allocations() - before;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["triangles"] = window->lastTriangles();
    engine.SetBackend(nullptr);
}
BENCHMARK(BM_WindowRender)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();

}  // namespace
