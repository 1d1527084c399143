/*
 * Turns parsed options into a game ready to run, then steps it and sums up its end. Boot settles
 * the scene list, data directory and log file first, then builds the engine, the backend that
 * needs it, the script and bots, and the first scene. The Game it returns owns engine and backend,
 * while the host stays the caller's. Frame tests the stop conditions and passes one time step from
 * backend to engine, Run repeats it, and Finish turns the outcome into an exit code, so it must
 * run while the engine still exists.
 */
#include "app/Boot.h"

#include "app/App.h"
#include "app/Product.h"
#include "app/WatchLink.h"
#include "autopilot/Autopilot.h"
#include "autopilot/Explorer.h"
#include "autopilot/RuleChecker.h"
#include "platform/backend/TestScene.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyBindings.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/tools/SceneDump.h"
#include "scenes/DesktopControls.h"
#include "scenes/SceneList.h"

namespace app {

// On failure `dir` may still hold the rejected path, so a caller that carries on without a
// directory has to clear it, as Boot does.
bool ResolveDataDir(eng::Host& host, const std::string& requested, std::string& dir, std::string& error) {
    std::string why;
    dir = requested;
    if (dir.empty()) {
        dir = host.DefaultDataDirectory(Product().dataDirName, why);
        if (dir.empty()) {
            error = "no data directory for the game: " + why + " (pass --data-dir DIR)";
            return false;
        }
    }
    if (!host.PrepareDataDirectory(dir, why)) {
        error = "data directory " + dir + " cannot be used: " + why;
        return false;
    }
    return true;
}

namespace {

// The explorer says how to play the same tour again on a fresh store.
std::string ReplayLine(const Options& o, std::uint64_t seed) {
    // The seed is spelled out even when the player gave none, since a drawn seed could not be
    // repeated otherwise.
    std::string line = "overtake --headless --explore --seed " + std::to_string(seed) + " --scene " +
                       std::to_string(o.scene) + " --data-dir NEW_DIR";
    if (!o.now.empty()) line += " --now " + o.now;
    return line;
}

}  // namespace

std::unique_ptr<Game> Boot(eng::Host& host, const BackendFactory& makeBackend, const Options& options,
                           BootFailure& failure, const BootRules& rules) {
    // Everything that can be a usage error is checked before anything is written.
    std::vector<eng::SceneDef> sceneList = scenes::BuildSceneList();
    const int scenes = static_cast<int>(sceneList.size());
    // Only the upper end is tested here, because ParseOptions has already refused negative
    // numbers. With 5 scenes, --scene 5 stops the start and the message offers 0 to 4.
    if (options.scene >= scenes) {
        failure = {kExitUsage, "--scene " + std::to_string(options.scene) + " is not in the scene list (0 to " +
                                   std::to_string(scenes - 1) + ")"};
        return nullptr;
    }
    if (options.testScene) sceneList[static_cast<std::size_t>(options.scene)] = eng::sdl::RendererTestScene();

    // The constructor is private and Boot is a friend, so std::make_unique could not build a Game
    // here.
    std::unique_ptr<Game> game(new Game());
    game->options_ = options;
    std::string error;
    if (!ResolveDataDir(host, options.dataDir, game->dataDir_, error)) {
        if (!rules.storeInMemoryWhenUnusable) {
            failure = {kExitUnwritable, error};
            return nullptr;
        }
        eng::Log::Error("The " + error + "; the game keeps its preferences in memory for this run");
        game->dataDir_.clear();
    }
    if (!options.logFile.empty() && !eng::Log::OpenFile(options.logFile)) {
        failure = {kExitUnwritable, ""};  // the log said which file
        return nullptr;
    }

    eng::EngineConfig cfg = ProductConfig();
    cfg.dataDir = game->dataDir_;
    cfg.seeded = true;
    // Tests whether a seed was given, not its value, so --seed 0 counts as a real seed.
    cfg.seed = options.seed ? *options.seed : eng::Random::EntropySeed();
    cfg.nowOverride = options.now;
    game->engine_ = std::make_unique<eng::Engine>(cfg);
    eng::Engine& engine = *game->engine_;
    engine.SetHost(&host);
    // Keys work the on-screen controls whoever presses them: the player, or a script.
    engine.Get<eng::KeyBindings>().Set(scenes::DesktopControls());

    std::string why;
    game->backend_ = makeBackend(engine, why);
    if (!game->backend_) {
        failure = {kExitNoBackend, why};
        // The engine is torn down before the log file closes, so anything its teardown logs can
        // still be written there.
        game->engine_.reset();
        eng::Log::CloseFile();
        return nullptr;
    }
    game->windowed_ = game->backend_->presents();
    // A run nobody watches opens no browser.
    host.SetStartsBrowser(game->windowed_);
    engine.SetBackend(game->backend_.get());
    eng::Log::Info(Product().title + " starting: " + game->backend_->name() + " backend, " + host.name() +
                   " host, seed " + std::to_string(cfg.seed) + ", data directory " + game->dataDir_);

    // A script that does not load ends the run before the first scene is built.
    game->scripted_ = options.script.empty() || engine.Get<eng::InputScript>().Load(options.script);
    engine.scenes().SetBuildList(std::move(sceneList));
    // A failed script still gives back a game, not null: Frame then returns false at once, and Run
    // goes straight to Finish for the engine's exit code.
    if (!game->scripted_) return game;
    if (options.autopilot) engine.Get<autopilot::Autopilot>().Engage(cfg.seed);
    if (options.explore) {
        engine.Get<autopilot::Explorer>().Engage();
        engine.Get<autopilot::RuleChecker>().Engage(cfg.seed, ReplayLine(options, cfg.seed));
    }
    if (options.watchGiven) QueueWatch(engine, options.watch);
    engine.scenes().LoadImmediately(options.scene);
    return game;
}

Game::~Game() {
    // The engine goes first: its teardown still saves, and may still reach the backend's sound.
    if (engine_) engine_->SetBackend(nullptr);
    // Left to the members' own destruction, the backend would go first, as it is declared after
    // the engine.
    engine_.reset();
    backend_.reset();
}

bool Game::Frame() {
    eng::Engine& engine = *engine_;
    if (!scripted_ || engine.quitRequested()) return false;
    // Both limits are tested before the frame runs, so --frames 3 runs three frames and the fourth
    // call returns false.
    if (options_.frames > 0 && frames_ >= options_.frames) return false;
    // The small allowance absorbs rounding in the summed steps: with a limit of 1, a sum of
    // 0.9999999995 counts as reached instead of costing one more frame.
    if (options_.seconds > 0.0 && seconds_ >= options_.seconds - 1e-9) return false;
    const float dt = backend_->NextFrameSeconds();
    engine.Frame(dt);
    seconds_ += dt;
    ++frames_;
    return true;
}

int Game::Run() {
    while (Frame()) {
    }
    return Finish();
}

// An earlier exit code wins: a broken rule or a failed scene dump sets its own code only while the
// code is still 0. A run that broke a rule and could not write its dump therefore ends with 5, not
// 3.
int Game::Finish() {
    eng::Engine& engine = *engine_;
    int code = engine.exitCode();
    if (scripted_ && options_.explore) {
        engine.Get<autopilot::Explorer>().ReportCoverage();
        auto& rules = engine.Get<autopilot::RuleChecker>();
        rules.Report();
        if (rules.broken() > 0 && code == kExitOk) code = kExitRuleBroken;
    }
    eng::Log::Info(Product().title + " stopped after " + std::to_string(frames_) + " frames");
    std::string error;
    if (!options_.dumpScene.empty() && !eng::tools::WriteSceneDump(engine, options_.dumpScene, error)) {
        eng::Log::Error("Cannot write the scene dump " + options_.dumpScene + ": " + error);
        if (code == kExitOk) code = kExitUnwritable;
    }
    return code;
}

// No frame may run after this, since Frame asks the backend for its time step. The engine is
// detached first so that it keeps no pointer to a backend it may outlive.
std::unique_ptr<eng::Backend> Game::ReleaseBackend() {
    engine_->SetBackend(nullptr);
    return std::move(backend_);
}

}  // namespace app
