/*
 * Turns the argument list into an Options value in one pass from left to right. Each option checks
 * its own value on the spot, and the first bad one ends the parse with a message and no result.
 * Words that are not options collect in `command`, in order, for the prefs command. What depends
 * on more than the text, such as whether a scene index exists, is left to Boot.
 */
#include "app/Options.h"

#include <cmath>
#include <cstring>

#include "boot/SceneIndex.h"
#include "platform/clock/DateTime.h"
#include "platform/log/Log.h"
#include "platform/text/ReadNumber.h"

namespace app {
namespace {

template <class T> bool ParseNumber(const std::string& s, T& out) { return eng::ReadNumber(s, out); }

}  // namespace

const char* UsageText() {
    return "usage: overtake [--headless] [--frames N] [--seconds S] [--seed N] [--data-dir DIR] [--log FILE]\n"
           "                [--scene N] [--now TIME] [--script FILE] [--dump-scene FILE]\n"
           "                [--screenshot FILE --screenshot-at SECONDS] [--test-scene] [--bench-render] [--autopilot] [--explore]\n"
           "                [--watch RECORDING] [--help]\n"
           "       overtake prefs list | get KEY | set KEY int|float|string VALUE | delete KEY\n";
}

// `error` must come in empty: the checks below write their own message only when it is, so old
// text would hide the real reason.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    bool sceneGiven = false;
    // Moves the caller's `i` onto the value, so the loop does not read it again as an option. The
    // next word is taken whatever it looks like: --log --headless names a log file "--headless".
    auto value = [&](int& i, const char* name) -> const char* {
        if (i + 1 >= argc) {
            error = std::string(name) + " needs a value";
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--test-scene") {
            o.testScene = true;
        } else if (a == "--bench-render") {
            o.benchRender = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--explore") {
            // Exploring switches the autopilot on too, so Boot engages both.
            o.autopilot = o.explore = true;
        } else if (a == "--frames") {
            // 0 would read as "no limit" (what leaving the option out means), never as a limit.
            if (!(v = value(i, "--frames")) || !ParseNumber(v, o.frames) || o.frames < 1) {
                // A missing value has already been reported by `value`; this wording is for one
                // that is there but does not fit.
                if (error.empty()) error = "--frames takes a whole number of frames, 1 or more";
                return std::nullopt;
            }
        } else if (a == "--seconds") {
            // NaN and infinity would never be reached; 0 would mean no limit.
            if (!(v = value(i, "--seconds")) || !ParseNumber(v, o.seconds) || !std::isfinite(o.seconds) ||
                o.seconds <= 0) {
                if (error.empty()) error = "--seconds takes a number of seconds above 0";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            std::uint64_t s = 0;
            if (!(v = value(i, "--seed")) || !ParseNumber(v, s)) {
                if (error.empty()) error = "--seed takes a whole number";
                return std::nullopt;
            }
            o.seed = s;
        } else if (a == "--scene") {
            if (!(v = value(i, "--scene")) || !ParseNumber(v, o.scene) || o.scene < 0) {
                if (error.empty()) error = "--scene takes a scene index";
                return std::nullopt;
            }
            // Scene 0 is both the default and a valid choice, so the number alone could not tell
            // whether it was asked for.
            sceneGiven = true;
        } else if (a == "--watch") {
            // A link that lost its recording still starts the game, which says so.
            o.watchGiven = true;
            // The recording is optional, so a following word that starts with two dashes is left
            // for the next turn: --watch --headless gives an empty recording and a headless run.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.watch = argv[++i];
        } else if (a == "--screenshot-at") {
            // Unlike --seconds, 0 is accepted here, as a moment and not a limit.
            if (!(v = value(i, "--screenshot-at")) || !ParseNumber(v, o.screenshotAt) || !std::isfinite(o.screenshotAt) ||
                o.screenshotAt < 0) {
                if (error.empty()) error = "--screenshot-at takes a number of seconds";
                return std::nullopt;
            }
        } else if (a == "--data-dir" || a == "--log" || a == "--now" || a == "--script" || a == "--dump-scene" ||
                   a == "--screenshot") {
            if (!(v = value(i, a.c_str()))) return std::nullopt;
            // An empty text means "not given" in Options, so --data-dir "" would otherwise quietly
            // fall back to the per-user default.
            if (!*v) {
                error = a + " needs a value";
                return std::nullopt;
            }
            if (a == "--data-dir") o.dataDir = v;
            else if (a == "--log") o.logFile = v;
            else if (a == "--now") {
                // Parsed just to check it; the text itself is kept and handed on to the engine's
                // configuration.
                if (!eng::DateTime::ParseIso8601(v)) {
                    error = "--now takes an ISO 8601 time such as 2025-03-07T21:05:00Z, not " + eng::Log::Quote(v);
                    return std::nullopt;
                }
                o.now = v;
            }
            else if (a == "--script") o.script = v;
            else if (a == "--dump-scene") o.dumpScene = v;
            else o.screenshot = v;
        } else if (a == "--") {
            // Everything after it is a word, also when it starts with a dash.
            for (++i; i < argc; ++i) o.command.push_back(argv[i]);
        } else if (a.size() > 1 && a[0] == '-' && !(a[1] >= '0' && a[1] <= '9') && a[1] != '.') {
            // Words such as -5 and -.5 do not get here, so prefs set KEY int -5 works without a
            // "--" before the number. A lone dash is a plain word too.
            error = "unknown option " + eng::Log::Quote(a);
            return std::nullopt;
        } else {
            o.command.push_back(a);
        }
    }
    // Decided after the loop, so --scene wins whether it stands before or after --watch.
    if (o.watchGiven && !sceneGiven) o.scene = scene_index::kGarage;
    return o;
}

}  // namespace app
