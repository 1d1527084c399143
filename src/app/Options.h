#pragma once
// The command line of `overtake`.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool testScene = false;    // the renderer's own test scene in place of the chosen one
    bool benchRender = false;  // the render benchmark instead of a game run
    bool autopilot = false;    // the seeded player bot plays
    bool explore = false;      // ... walking every screen and control, with the game's rules checked
    std::int64_t frames = 0;   // 0: no limit (the option itself takes 1 or more)
    double seconds = 0.0;      // unscaled; 0: no limit (the option itself takes a finite S > 0)
    std::optional<std::uint64_t> seed;
    std::string dataDir;       // empty: the per-user default
    std::string logFile;
    int scene = 0;
    std::string now;           // ISO 8601
    std::string script;
    std::string dumpScene;
    std::string screenshot;
    // A run to watch, as a recording's text (a shared link's watch=); checked when the game
    // starts, not here, so that a bad one is said on the screen. The game then opens on the
    // garage unless --scene says otherwise.
    bool watchGiven = false;
    std::string watch;
    double screenshotAt = 0.0;
    bool help = false;
    std::vector<std::string> command;  // e.g. {"prefs", "get", "KEY"}
};

// Parses argv; on a bad option or value returns nullopt and sets `error`.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();

}  // namespace app
