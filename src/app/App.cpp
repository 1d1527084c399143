#include "app/App.h"

#include <cstdio>
#include <cstdlib>

#include "app/Boot.h"
#include "app/Product.h"
#include "platform/audio/Audio.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/host/Host.h"
#include "platform/log/Log.h"

namespace app {

// Returns the exit code as well as printing, so a caller can report and leave in one statement.
int UsageError(const std::string& reason) {
    std::fprintf(stderr, "overtake: %s\n%s", reason.c_str(), UsageText());
    return kExitUsage;
}

namespace {
// When the program started, for the "first frame shown" line.
const double gProcessStart = eng::sdl::SteadySeconds();
}  // namespace

int RunGame(Options options) {
    const BackendFactory windowOrHeadless = [&options](eng::Engine& engine, std::string&) -> std::unique_ptr<eng::Backend> {
        if (!options.headless) {
            eng::sdl::WindowOptions w;
            w.screenshotPath = options.screenshot;
            w.screenshotAt = options.screenshot.empty() ? -1.0 : options.screenshotAt;
            w.startSeconds = gProcessStart;
            std::string why;
            if (auto window = eng::sdl::OpenWindow(engine, w, why)) return window;
            eng::Log::Warning("No display could be opened (" + why + "); running headless");
        }
        return std::make_unique<eng::HeadlessBackend>();
    };
    std::unique_ptr<eng::Host> host = eng::MakeHost(Product());
    BootFailure failure;
    std::unique_ptr<Game> game = Boot(*host, windowOrHeadless, options, failure);
    if (!game) {
        if (failure.code == kExitUsage) return UsageError(failure.why);
        if (!failure.why.empty()) std::fprintf(stderr, "overtake: %s\n", failure.why.c_str());
        return failure.code;
    }
    const int code = game->Run();
    // The window, its GL context and the software rasteriser's threads are the operating
    // system's to take down at exit: doing it by hand is most of a short run's shutdown. The
    // engine still goes first, so the game's saves are committed before anything is skipped.
    // The sound device likewise: closing it waits for its thread's next wake-up.
    std::unique_ptr<eng::Backend> window = game->windowed() ? game->ReleaseBackend() : nullptr;
    std::unique_ptr<eng::MixerBackend> sound = window ? game->engine().Get<eng::AudioSystem>().TakeBackend() : nullptr;
    game.reset();
    eng::Log::CloseFile();
    if (window) {
        (void)window.release();
        (void)sound.release();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

}  // namespace app
