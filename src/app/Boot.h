#pragma once
// The one start-up of the game, whatever it runs on. The desktop's program, the web page and the
// tests hand it a host, a way to make the backend and the command line; it gives back a game
// whose first scene is loaded. Who drives the frames is the caller's business: the desktop loops
// (Game::Run), the browser's animation frames call Game::Frame, a test steps it by hand.
//
//   auto host = eng::MakeHost(app::Product());
//   app::BootFailure failure;
//   auto game = app::Boot(*host, backendFactory, options, failure);
//   if (!game) ... say failure.why, exit with failure.code ...
//   return game->Run();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/Options.h"

namespace eng {
class Backend;
class Engine;
class Host;
}  // namespace eng

namespace app {

// Makes the backend once the engine is there. Null, with the reason in `why`, when there can be
// none; a factory with a fallback (the desktop's headless run) falls back itself.
using BackendFactory = std::function<std::unique_ptr<eng::Backend>(eng::Engine& engine, std::string& why)>;

// Why a start-up stopped: the exit code (App.h) and the reason, said once by whoever started it
// (stderr, the page); empty when it was said already (the log names a log file it cannot open).
// With kExitUsage, `why` goes between "overtake: " and the usage text.
struct BootFailure {
    int code = 0;
    std::string why;
};

struct BootRules {
    // A data directory the game cannot use stops the start (exit 3) unless this is set: the run
    // then keeps its preferences in memory, said once in the log. A page has nowhere to report
    // an exit code and nothing better to offer the player.
    bool storeInMemoryWhenUnusable = false;
};

class Game {
public:
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    eng::Engine& engine() { return *engine_; }
    // True when the backend shows the frames (a window), false for a headless run.
    bool windowed() const { return windowed_; }
    const std::string& dataDir() const { return dataDir_; }
    std::int64_t frames() const { return frames_; }

    // One frame. False, with nothing run, once the game is done: it quit, or the command line's
    // --frames or --seconds are used up.
    bool Frame();
    // Frames until done, then Finish.
    int Run();
    // The end of a run: what the explorer found, the closing line, the scene dump. The exit code.
    int Finish();
    // Hands the backend over to the caller before the game goes (the desktop leaves its window
    // to the system at exit); the engine no longer draws through it.
    std::unique_ptr<eng::Backend> ReleaseBackend();

private:
    friend std::unique_ptr<Game> Boot(eng::Host&, const BackendFactory&, const Options&, BootFailure&,
                                      const BootRules&);
    Game() = default;

    Options options_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::Backend> backend_;
    bool windowed_ = false;
    bool scripted_ = true;
    std::string dataDir_;
    std::int64_t frames_ = 0;
    double seconds_ = 0.0;
};

// Everything between the command line and the first frame: the scene list, the data directory,
// the log file, the engine on `host` (which must outlive the game), the backend, the input
// script, the autopilot or the explorer, the first scene. Null, with `failure` filled, when the
// game cannot start; nothing has been written then but what the failure names.
std::unique_ptr<Game> Boot(eng::Host& host, const BackendFactory& makeBackend, const Options& options,
                           BootFailure& failure, const BootRules& rules = {});

// The data directory asked for, or the host's per-user default, created and proven writable.
// False, with the reason in `error` (naming the directory), when the game cannot keep the
// player's files there.
bool ResolveDataDir(eng::Host& host, const std::string& requested, std::string& dir, std::string& error);

}  // namespace app
