#pragma once
// What the browser test and the web benchmark ask of the running page, as window.overtakeTest:
// sceneDump() gives the engine's scene dump (the JSON that --dump-scene writes);
// holdQuality(level) keeps the quality level where the benchmark wants it, as the window
// build's render benchmark does (-1 hands it back to the game); sceneSize() is the size the
// last 3D pass drew at ({width, height}, or null before one), as dynamic resolution settled it.
// On a test visit only (its store is thrown away), script(text) plays an input script from now
// on, lines as in --script.
namespace eng {
class Engine;
}

namespace app::web {

void InstallTestHook(eng::Engine& engine, bool testVisit);
// At the start of every frame.
void TestHookFrame();

}  // namespace app::web
