// overtake: command line and backend choice.
#include <cstdio>

#include "app/Options.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "scenes/SceneList.h"

int main(int argc, char** argv) {
    std::string error;
    auto opts = app::ParseOptions(argc, argv, error);
    if (!opts) {
        std::fprintf(stderr, "overtake: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (!opts->logFile.empty() && !eng::Log::OpenFile(opts->logFile)) return 3;

    eng::EngineConfig cfg;
    cfg.dataDir = opts->dataDir;
    if (opts->seed) {
        cfg.seed = *opts->seed;
        cfg.seeded = true;
    }
    cfg.nowOverride = opts->now;
    eng::Engine engine(cfg);
    eng::HeadlessBackend headless;
    if (!opts->headless) std::fprintf(stderr, "overtake: no window backend yet; running headless\n");
    engine.SetBackend(&headless);
    engine.scenes().SetBuildList(scenes::BuildSceneList());
    engine.scenes().LoadImmediately(opts->scene < engine.scenes().sceneCount() ? opts->scene : 0);
    engine.Run(opts->frames, opts->seconds);
    int code = engine.exitCode();
    eng::Log::CloseFile();
    return code;
}
