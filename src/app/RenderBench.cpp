#include "app/RenderBench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/App.h"
#include "app/Product.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/SceneObject.h"
#include "run/EndlessRun.h"
#include "scenes/SceneList.h"

namespace app {
namespace {

constexpr double kDefaultPhaseSeconds = 20.0;
// Long enough for the glyph atlas to be filled ahead (GlyphAtlas::MakeAhead) before frames count.
constexpr double kWarmUpSeconds = 2.0;
constexpr double kBlockSeconds = 0.5;

struct Phase {
    const char* name;
    int quality;  // -1: clear and swap only
};

// CPU seconds of every thread of the process (the game's and the rasteriser's). On a shared
// machine frame times swing with the neighbours' load; the CPU a frame costs hardly does.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Steady-clock seconds at which the kernel started this process (exec), so that the start-up
// figure includes loading the libraries, as a player's start does; the entry time where that
// cannot be read.
double ProcessStartSeconds(double fallback) {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return fallback;
    char buf[1024] = {};
    std::size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    const char* p = std::strrchr(buf, ')');  // the command name may hold spaces
    unsigned long long startTicks = 0;
    // After the name: state is field 3, starttime field 22.
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                          &startTicks) != 1)
        return fallback;
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double sinceStart = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9 -
                              static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return sinceStart >= 0.0 && sinceStart < 60.0 ? eng::sdl::SteadySeconds() - sinceStart : fallback;
}

// The most memory the process has held resident so far, in MB.
double PeakResidentMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0.0;
    char line[256];
    double kb = 0.0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}

// The frames of one phase, gathered over one or more blocks.
struct Tally {
    std::vector<double> times;
    double seconds = 0.0, cpuSeconds = 0.0;
    int triangles = 0, drawCalls = 0;
    int sceneWidth = 0, sceneHeight = 0;  // where dynamic resolution stood at the end
    int textureUploads = 0;
};

// Frames right after a change of level are left out: the 3D target is remade at its new size,
// and the rasteriser compiles its shaders for the new state the first time.
constexpr int kSettleFrames = 3;

double TimedFrame(eng::Engine& engine, eng::sdl::WindowBackend& window, int quality) {
    // The game may set its own level from the profile; the benchmark holds it.
    if (quality >= 0) eng::QualitySettings::SetQualityLevel(quality, false);
    const double t0 = eng::sdl::SteadySeconds();
    engine.Frame(window.NextFrameSeconds());
    return eng::sdl::SteadySeconds() - t0;
}

void RunBlock(eng::Engine& engine, eng::sdl::WindowBackend& window, const Phase& phase, double seconds, Tally& t) {
    window.SetClearOnly(phase.quality < 0);
    for (int i = 0; i < kSettleFrames && !engine.quitRequested(); ++i) TimedFrame(engine, window, phase.quality);
    const double start = eng::sdl::SteadySeconds(), cpuStart = ProcessCpuSeconds();
    const int uploadsBefore = window.textureUploads();
    while (eng::sdl::SteadySeconds() - start < seconds && !engine.quitRequested())
        t.times.push_back(TimedFrame(engine, window, phase.quality));
    t.seconds += eng::sdl::SteadySeconds() - start;
    t.cpuSeconds += ProcessCpuSeconds() - cpuStart;
    t.textureUploads += window.textureUploads() - uploadsBefore;
    t.triangles = window.lastTriangles();
    t.drawCalls = window.lastDrawCalls();
    t.sceneWidth = window.lastSceneWidth();
    t.sceneHeight = window.lastSceneHeight();
}

void PrintPhase(const char* name, Tally& t) {
    double medianMs = 0.0, p99Ms = 0.0;
    if (!t.times.empty()) {
        std::sort(t.times.begin(), t.times.end());
        medianMs = t.times[t.times.size() / 2] * 1000.0;
        p99Ms = t.times[std::min(t.times.size() - 1, t.times.size() * 99 / 100)] * 1000.0;
    }
    const int frames = static_cast<int>(t.times.size());
    std::printf("%-16s %8d %8.1f %11.2f %9.2f %10d %6d\n", name, frames, frames / std::max(1e-9, t.seconds), medianMs,
                p99Ms, t.triangles, t.drawCalls);
    std::fflush(stdout);
}

double CpuMsPerFrame(const Tally& t) {
    return t.times.empty() ? 0.0 : t.cpuSeconds * 1000.0 / static_cast<double>(t.times.size());
}

}  // namespace

int RunRenderBench(const Options& options) {
    // Mesa's software rasteriser starts one thread per core unless told; the goal is set for two.
    if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "2", 1);
    const double phaseSeconds = options.seconds > 0.0 ? options.seconds : kDefaultPhaseSeconds;
    const int scene = options.scene > 0 ? options.scene : 3;

    std::error_code ec;
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) dataDir = (std::filesystem::temp_directory_path() / "overtake-bench-render").string();
    std::filesystem::create_directories(dataDir, ec);

    eng::Log::SetStderr(false);
    eng::EngineConfig cfg = ProductConfig();
    cfg.dataDir = dataDir;
    cfg.seeded = true;
    cfg.seed = options.seed ? *options.seed : 1;
    std::unique_ptr<eng::Host> host = eng::MakeHost(Product());
    host->SetStartsBrowser(false);
    eng::Engine engine(cfg);
    engine.SetHost(host.get());
    eng::sdl::WindowOptions w;
    // A phone's wider screen is measured with OVERTAKE_BENCH_SIZE=1600x720.
    if (const char* size = std::getenv("OVERTAKE_BENCH_SIZE")) {
        int bw = 0, bh = 0;
        if (std::sscanf(size, "%dx%d", &bw, &bh) != 2 || bw < 64 || bh < 64 || bw > 8192 || bh > 8192)
            return UsageError(std::string("OVERTAKE_BENCH_SIZE must be WIDTHxHEIGHT, not ") + size);
        w.width = bw;
        w.height = bh;
    }
    w.paced = false;
    w.vsync = false;
    w.openAudio = false;
    // Two builds compared side by side on a shared machine should draw the same pixels:
    // OVERTAKE_BENCH_DYNAMIC=0 holds each level at its budget.
    if (const char* dynamic = std::getenv("OVERTAKE_BENCH_DYNAMIC")) w.dynamicResolution = std::strcmp(dynamic, "0") != 0;
    w.startSeconds = ProcessStartSeconds(eng::sdl::SteadySeconds());
    const double openStart = eng::sdl::SteadySeconds();
    std::string why;
    auto window = eng::sdl::OpenWindow(engine, w, why);
    if (!window) {
        std::fprintf(stderr, "overtake: the render benchmark needs a display: %s\n", why.c_str());
        return kExitUsage;
    }
    const double windowMs = (eng::sdl::SteadySeconds() - openStart) * 1000.0;
    engine.SetBackend(window.get());
    auto list = scenes::BuildSceneList();
    if (scene >= static_cast<int>(list.size())) return UsageError("--scene " + std::to_string(scene) + " is not in the scene list");
    engine.scenes().SetBuildList(std::move(list));
    // Start-up as `make play` has it: the boot scene's first frame.
    engine.scenes().LoadImmediately(0);
    engine.Frame(window->NextFrameSeconds());
    const double firstMs = (window->firstPresentSeconds() - w.startSeconds) * 1000.0;
    const double sceneStart = eng::sdl::SteadySeconds();
    engine.scenes().LoadImmediately(scene);
    // The road, not the results screen: driven straight, the car loses its armour to the
    // traffic within seconds, and every frame after that would time the results card.
    engine.world().CreateObject("EndlessRun")->AddComponent<EndlessRun>();
    engine.Frame(window->NextFrameSeconds());
    const double sceneMs = (eng::sdl::SteadySeconds() - sceneStart) * 1000.0;
    std::printf("render benchmark: scene %d at %dx%d, LP_NUM_THREADS=%s, %.0f s per phase\n", scene, w.width,
                w.height, std::getenv("LP_NUM_THREADS"), phaseSeconds);
    std::printf("startup to the first presented frame: %.0f ms (the boot scene, from exec; window and GL context "
                "%.0f ms of it)\n",
                firstMs, windowMs);
    std::printf("scene %d prepared, built and first drawn: %.0f ms\n", scene, sceneMs);
    std::printf("%-16s %8s %8s %11s %9s %10s %6s\n", "phase", "frames", "fps", "median ms", "p99 ms", "triangles", "draws");

    const Phase levels[] = {{"quality 0", 0}, {"quality 2", 2}};
    const Phase clearOnly{"clear and swap", -1};
    Tally tallies[3];
    for (Tally& t : tallies) t.times.reserve(100000);
    for (double t = 0.0; t < kWarmUpSeconds && !engine.quitRequested();) t += TimedFrame(engine, *window, 0);
    // The two levels take turns in short blocks, so that both see the same stretch of road and
    // the same moments of a shared machine: the ladder between them is then the renderer's, not
    // the run's (one level after the other measured the second on other road).
    while ((tallies[0].seconds < phaseSeconds || tallies[1].seconds < phaseSeconds) && !engine.quitRequested())
        for (int i = 0; i < 2; ++i) RunBlock(engine, *window, levels[i], kBlockSeconds, tallies[i]);
    RunBlock(engine, *window, clearOnly, phaseSeconds, tallies[2]);
    PrintPhase(levels[0].name, tallies[0]);
    PrintPhase(levels[1].name, tallies[1]);
    PrintPhase(clearOnly.name, tallies[2]);
    std::printf("3D pass settled at: quality 0 %dx%d, quality 2 %dx%d\n", tallies[0].sceneWidth,
                tallies[0].sceneHeight, tallies[1].sceneWidth, tallies[1].sceneHeight);
    std::printf("texture uploads in the measured frames: quality 0 %d, quality 2 %d\n", tallies[0].textureUploads,
                tallies[1].textureUploads);
    std::printf("peak resident memory: %.1f MB\n", PeakResidentMb());
    std::printf("cpu per frame, all threads: quality 0 %.2f ms, quality 2 %.2f ms, clear and swap %.2f ms\n",
                CpuMsPerFrame(tallies[0]), CpuMsPerFrame(tallies[1]), CpuMsPerFrame(tallies[2]));
    engine.SetBackend(nullptr);
    return kExitOk;
}

}  // namespace app
