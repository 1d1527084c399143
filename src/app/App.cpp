#include "app/App.h"

#include <cstdio>
#include <cstdlib>

#include "app/Product.h"
#include "autopilot/Autopilot.h"
#include "autopilot/Explorer.h"
#include "autopilot/RuleChecker.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/host/desktop/DesktopHost.h"
#include "platform/core/Engine.h"
#include "app/WatchLink.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyBindings.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/backend/WindowBackend.h"
#include "platform/backend/TestScene.h"
#include "platform/tools/SceneDump.h"
#include "scenes/DesktopControls.h"
#include "scenes/SceneList.h"

namespace app {

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "overtake: %s\n%s", reason.c_str(), UsageText());
    return kExitUsage;
}

bool ResolveDataDir(eng::Host& host, const std::string& requested, std::string& dir) {
    std::string error;
    dir = requested;
    if (dir.empty()) {
        dir = host.DefaultDataDirectory(Product().dataDirName, error);
        if (dir.empty()) {
            std::fprintf(stderr, "overtake: no data directory for the game: %s (pass --data-dir DIR)\n", error.c_str());
            return false;
        }
    }
    if (!host.PrepareDataDirectory(dir, error)) {
        std::fprintf(stderr, "overtake: data directory %s cannot be used: %s\n", dir.c_str(), error.c_str());
        return false;
    }
    return true;
}

namespace {
// When the program started, for the "first frame shown" line.
const double gProcessStart = eng::sdl::SteadySeconds();
}  // namespace

GameRun::GameRun(Options options) : options_(std::move(options)) {}

GameRun::~GameRun() = default;

std::unique_ptr<eng::Backend> GameRun::MakeBackend(eng::Engine& engine, bool& windowed) {
    windowed = false;
    if (!options_.headless) {
        eng::sdl::WindowOptions w;
        w.screenshotPath = options_.screenshot;
        w.screenshotAt = options_.screenshot.empty() ? -1.0 : options_.screenshotAt;
        w.startSeconds = gProcessStart;
        std::string why;
        if (auto window = eng::sdl::OpenWindow(engine, w, why)) {
            windowed = true;
            return window;
        }
        eng::Log::Warning("No display could be opened (" + why + "); running headless");
    }
    return std::make_unique<eng::HeadlessBackend>();
}

int GameRun::Run() {
    // Everything that can be a usage error is checked before anything is written.
    std::vector<eng::SceneDef> sceneList = scenes::BuildSceneList();
    if (options_.testScene && options_.scene < static_cast<int>(sceneList.size()))
        sceneList[static_cast<std::size_t>(options_.scene)] = eng::sdl::RendererTestScene();
    if (options_.scene >= static_cast<int>(sceneList.size()))
        return UsageError("--scene " + std::to_string(options_.scene) + " is not in the scene list (0 to " +
                          std::to_string(static_cast<int>(sceneList.size()) - 1) + ")");

    eng::DesktopHost host;
    std::string dataDir;
    if (!ResolveDataDir(host, options_.dataDir, dataDir)) return kExitUnwritable;
    if (!options_.logFile.empty() && !eng::Log::OpenFile(options_.logFile)) return kExitUnwritable;

    eng::EngineConfig cfg = ProductConfig();
    cfg.dataDir = dataDir;
    cfg.seeded = true;
    cfg.seed = options_.seed ? *options_.seed : eng::Random::EntropySeed();
    cfg.nowOverride = options_.now;
    int code = kExitOk;
    eng::Backend* windowLeftToExit = nullptr;
    {
        eng::Engine engine(cfg);
        engine.SetHost(&host);
        // Keys work the on-screen controls whoever presses them: the player, or a script.
        engine.Get<eng::KeyBindings>().Set(scenes::DesktopControls());
        bool windowed = false;
        std::unique_ptr<eng::Backend> backend = MakeBackend(engine, windowed);
        // A headless run opens no browser.
        host.SetStartsBrowser(windowed);
        engine.SetBackend(backend.get());
        eng::Log::Info(Product().title + " starting: " + backend->name() + " backend, seed " +
                       std::to_string(cfg.seed) + ", data directory " + dataDir);
        // A script that does not load ends the run before the first scene is built.
        bool scripted = options_.script.empty() || engine.Get<eng::InputScript>().Load(options_.script);
        engine.scenes().SetBuildList(std::move(sceneList));
        if (scripted && options_.autopilot) engine.Get<autopilot::Autopilot>().Engage(cfg.seed);
        if (scripted && options_.explore) {
            engine.Get<autopilot::Explorer>().Engage();
            std::string replay = "overtake --headless --explore --seed " + std::to_string(cfg.seed) + " --scene " +
                                 std::to_string(options_.scene) + " --data-dir NEW_DIR";
            if (!options_.now.empty()) replay += " --now " + options_.now;
            engine.Get<autopilot::RuleChecker>().Engage(cfg.seed, replay);
        }
        if (options_.watchGiven) QueueWatch(engine, options_.watch);
        if (scripted) engine.scenes().LoadImmediately(options_.scene);
        std::int64_t frames = scripted ? engine.Run(options_.frames, options_.seconds) : 0;
        code = engine.exitCode();
        if (scripted && options_.explore) {
            engine.Get<autopilot::Explorer>().ReportCoverage();
            auto& rules = engine.Get<autopilot::RuleChecker>();
            rules.Report();
            if (rules.broken() > 0 && code == kExitOk) code = kExitRuleBroken;
        }
        eng::Log::Info(Product().title + " stopped after " + std::to_string(frames) + " frames");
        std::string error;
        if (!options_.dumpScene.empty() && !eng::tools::WriteSceneDump(engine, options_.dumpScene, error)) {
            eng::Log::Error("Cannot write the scene dump " + options_.dumpScene + ": " + error);
            if (code == kExitOk) code = kExitUnwritable;
        }
        engine.SetBackend(nullptr);
        engine.SetHost(nullptr);
        // The window, its GL context and the software rasteriser's threads are the operating
        // system's to take down at exit: doing it by hand is most of a short run's shutdown. The
        // engine still goes first, so the game's saves are committed before anything is skipped.
        if (windowed) windowLeftToExit = backend.release();
    }
    eng::Log::CloseFile();
    if (windowLeftToExit) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace app
