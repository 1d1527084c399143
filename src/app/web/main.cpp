// The game as a web page: the desktop's command line (the page turns its address's parameters
// into it, and they count only on a test visit, AddressOptions.h), the browser's host, the window
// backend on the page's canvas, the game's one start-up (Boot.h), and frames that the browser's
// animation frames drive. main() sets everything up and returns; the page lives on.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/AddressOptions.h"
#include "app/Boot.h"
#include "app/Options.h"
#include "app/Product.h"
#include "app/web/TestHook.h"
#include "boot/SceneIndex.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/host/web/WebHost.h"
#include "platform/log/Log.h"
#include "platform/ui/Notices.h"
#include "scenes/BootSceneSettings.h"

namespace {

struct WebPage {
    eng::WebHost host;
    std::unique_ptr<app::Game> game;
    bool updateOffered = false;  // the new build's notice is up
    bool shown = false;
    bool stopped = false;
};

// A test visit keeps its files here, in memory only: the player's store is never mounted here.
constexpr const char* kThrowAwayRoot = "/throw-away";

// A new build is offered in the game's notice band only where taking it costs the player
// nothing: on a boot screen or in the garage, never in a run or on the way into one. The page
// installs it and says so; a tap on the notice has the page take it (and reload into it).
void OfferUpdate(WebPage& page) {
    eng::Engine& engine = page.game->engine();
    const int index = engine.scenes().activeSceneIndex();
    const bool updatable = index == scene_index::kBoot || index == scene_index::kGarage;
    const bool offer = updatable && EM_ASM_INT({ return Module['updateWaiting'] ? 1 : 0; }) != 0;
    if (offer == page.updateOffered) return;
    page.updateOffered = offer;
    eng::Notices& notices = engine.Get<eng::Notices>();
    if (offer) notices.Post(scenes::boot_settings::kUpdateNoticeId, scenes::boot_settings::kUpdateNoticeText, 0.f,
                            [] { EM_ASM(if (Module['takeUpdate']) Module['takeUpdate']();); });
    else notices.Clear(scenes::boot_settings::kUpdateNoticeId);
}

// One animation frame (or the one the page asks for as it is hidden).
void Frame(void* arg) {
    WebPage& page = *static_cast<WebPage*>(arg);
    if (page.stopped || !page.game) return;
    app::web::TestHookFrame();
    if (page.game->Frame()) {
        OfferUpdate(page);
        if (!page.shown) {
            page.shown = true;
            EM_ASM(if (Module['onFirstFrame']) Module['onFirstFrame'](););
        }
        return;
    }
    page.stopped = true;
    emscripten_cancel_main_loop();
    page.game->Finish();
    EM_ASM(if (Module['onQuit']) Module['onQuit'](););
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

    // Lives as long as the page: main() returns, the frames go on.
    static WebPage page;
    if (address.test) {
        std::string dir;
        if (!app::ThrowAwayDataDir(kThrowAwayRoot, options->dataDir, dir, error)) return Fail(error);
        options->dataDir = dir;
        // Nothing of this visit goes to the browser's storage, whatever it writes where.
        page.host.KeepNothing();
        eng::Log::Info("A test visit: the game runs on a throw-away store in " + dir + ", the player's save is not touched");
    }

    // The page's canvas, drawn with WebGL 2 (OpenGL ES 3.0, which the host asks for). The loop
    // exists before the window opens, so that SDL can tie its swap interval to the animation
    // frames; its first frame runs once main() has returned.
    const app::BackendFactory canvas = [](eng::Engine& engine, std::string& why) -> std::unique_ptr<eng::Backend> {
        emscripten_set_main_loop_arg(Frame, &page, 0, 0);
        ::setenv("SDL_VIDEODRIVER", "emscripten", 1);
        std::string detail;
        std::unique_ptr<eng::Backend> window = eng::sdl::OpenWindow(engine, eng::sdl::WindowOptions{}, detail);
        if (!window) {
            emscripten_cancel_main_loop();
            why = "no WebGL 2 canvas (" + detail + ")";
        }
        return window;
    };
    // The page has nowhere to report a store it cannot open: the visit then plays on without one.
    app::BootFailure failure;
    page.game = app::Boot(page.host, canvas, *options, failure, {.storeInMemoryWhenUnusable = true});
    if (!page.game) return Fail(failure.why.empty() ? "the log file cannot be written" : failure.why);
    page.host.SetFrameRunner(Frame, &page);
    app::web::InstallTestHook(page.game->engine(), address.test);
    return 0;
}
