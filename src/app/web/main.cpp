// The game as a web page: the desktop's command line (the page turns its address's parameters
// into it, and they count only on a test visit, AddressOptions.h), the browser's host, the window backend on the page's canvas, and frames that the
// browser's animation frames drive. main() sets everything up and returns; the page lives on.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AddressOptions.h"
#include "app/Options.h"
#include "app/Product.h"
#include "app/web/TestHook.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/host/web/WebHost.h"
#include "app/WatchLink.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/Notices.h"
#include "boot/SceneIndex.h"
#include "scenes/BootSceneSettings.h"
#include "scenes/DesktopControls.h"
#include "scenes/SceneList.h"

namespace {

struct WebGame {
    eng::WebHost host;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::Backend> backend;
    std::int64_t frames = 0;
    std::int64_t maxFrames = 0;
    bool updateOffered = false;  // the new build's notice is up
    bool shown = false;
    bool stopped = false;
};

// A test visit keeps its files here, in memory only: the player's store is never mounted here.
constexpr const char* kThrowAwayRoot = "/throw-away";

// A new build is offered in the game's notice band only where taking it costs the player
// nothing: on a boot screen or in the garage, never in a run or on the way into one. The page
// installs it and says so; a tap on the notice has the page take it (and reload into it).
void OfferUpdate(WebGame& game) {
    const int index = game.engine->scenes().activeSceneIndex();
    const bool updatable = index == scene_index::kBoot || index == scene_index::kGarage;
    const bool offer = updatable && EM_ASM_INT({ return Module['updateWaiting'] ? 1 : 0; }) != 0;
    if (offer == game.updateOffered) return;
    game.updateOffered = offer;
    eng::Notices& notices = game.engine->Get<eng::Notices>();
    if (offer) notices.Post(scenes::boot_settings::kUpdateNoticeId, scenes::boot_settings::kUpdateNoticeText, 0.f,
                            [] { EM_ASM(if (Module['takeUpdate']) Module['takeUpdate']();); });
    else notices.Clear(scenes::boot_settings::kUpdateNoticeId);
}

// One animation frame (or the one the page asks for as it is hidden).
void Frame(void* arg) {
    WebGame& game = *static_cast<WebGame*>(arg);
    if (game.stopped) return;
    app::web::TestHookFrame();
    game.engine->Frame(game.backend->NextFrameSeconds());
    ++game.frames;
    OfferUpdate(game);
    if (!game.shown) {
        game.shown = true;
        EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame'](););
    }
    if (game.engine->quitRequested() || (game.maxFrames > 0 && game.frames >= game.maxFrames)) {
        game.stopped = true;
        emscripten_cancel_main_loop();
        eng::Log::Info(app::Product().title + " stopped after " + std::to_string(game.frames) + " frames");
        EM_ASM(if (Module['onQuit']) Module['onQuit'](););
    }
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "%s cannot start: %s\n", app::Product().title.c_str(), why.c_str());
    std::string text = why;
    EM_ASM({ if (Module['onAbort']) Module['onAbort'](UTF8ToString($0)); }, text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const app::AddressArgs address = app::ReadAddressArgs(std::vector<std::string>(argv, argv + argc));
    std::vector<char*> args;
    for (const std::string& a : address.args) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    auto options = app::ParseOptions(static_cast<int>(args.size()) - 1, args.data(), error);
    if (!options) return Fail(error + " (in the page's address)");
    if (const std::string line = app::IgnoredOptionsLine(address); !line.empty()) eng::Log::Warning(line);

    std::vector<eng::SceneDef> sceneList = scenes::BuildSceneList();
    if (options->scene >= static_cast<int>(sceneList.size()))
        return Fail("scene " + std::to_string(options->scene) + " is not in the scene list");

    // Lives as long as the page: main() returns, the frames go on.
    static WebGame game;
    std::string dataDir;
    if (address.test) {
        if (!app::ThrowAwayDataDir(kThrowAwayRoot, options->dataDir, dataDir, error)) return Fail(error);
        // Nothing of this visit goes to the browser's storage, whatever it writes where.
        game.host.KeepNothing();
        eng::Log::Info("A test visit: the game runs on a throw-away store in " + dataDir + ", the player's save is not touched");
    } else {
        dataDir = game.host.DefaultDataDirectory(app::Product().dataDirName, error);
    }
    if (!game.host.PrepareDataDirectory(dataDir, error)) {
        // The store then keeps the preferences in memory for this visit.
        eng::Log::Error("The data directory " + dataDir + " cannot be used: " + error);
        dataDir.clear();
    }

    eng::EngineConfig cfg = app::ProductConfig();
    cfg.dataDir = dataDir;
    cfg.seeded = true;
    cfg.seed = options->seed ? *options->seed : eng::Random::EntropySeed();
    cfg.nowOverride = options->now;
    game.engine = std::make_unique<eng::Engine>(cfg);
    game.engine->SetHost(&game.host);
    game.maxFrames = options->frames;
    app::web::InstallTestHook(*game.engine, address.test);

    // The loop exists before the window opens, so that SDL can tie its swap interval to the
    // animation frames; its first frame runs once main() has returned.
    emscripten_set_main_loop_arg(Frame, &game, 0, 0);
    game.host.SetFrameRunner(Frame, &game);

    // The page's canvas, drawn with WebGL 2 (OpenGL ES 3.0).
    ::setenv("SDL_VIDEODRIVER", "emscripten", 1);
    ::setenv((app::Product().envPrefix + "GLES").c_str(), "1", 1);
    eng::sdl::WindowOptions window;
    window.bindings = scenes::DesktopControls();
    std::string why;
    game.backend = eng::sdl::OpenWindow(*game.engine, window, why);
    if (!game.backend) {
        emscripten_cancel_main_loop();
        return Fail("no WebGL 2 canvas (" + why + ")");
    }
    game.engine->SetBackend(game.backend.get());
    eng::Log::Info(app::Product().title + " starting: " + game.backend->name() + " backend, " + game.host.name() +
                   " host, seed " + std::to_string(cfg.seed) + ", data directory " + dataDir);

    bool scripted = options->script.empty() || game.engine->Get<eng::InputScript>().Load(options->script);
    game.engine->scenes().SetBuildList(std::move(sceneList));
    if (options->watchGiven) app::QueueWatch(*game.engine, options->watch);
    if (scripted) game.engine->scenes().LoadImmediately(options->scene);
    return 0;
}
