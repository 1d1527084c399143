// overtake: read the command line, then run the game or the prefs command.
#include <cstdio>

#include "app/App.h"
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/RenderBench.h"

int main(int argc, char** argv) {
    std::string error;
    auto opts = app::ParseOptions(argc, argv, error);
    if (!opts) return app::UsageError(error);
    // Help wins over a command or the benchmark, but only if the command line parsed.
    if (opts->help) {
        std::fputs(app::UsageText(), stdout);
        return app::kExitOk;
    }
    // Command words are handled before the benchmark flag, so `prefs` given with --bench-render
    // runs prefs alone.
    if (!opts->command.empty()) {
        if (opts->command[0] == "prefs") return app::RunPrefsCommand(*opts);
        return app::UsageError("unknown command " + opts->command[0]);
    }
    if (opts->benchRender) return app::RunRenderBench(*opts);
    return app::RunGame(std::move(*opts));
}
