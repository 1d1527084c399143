#include "app/web/TestHook.h"

#include <emscripten.h>

#include <string>

#include "platform/app/Application.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Engine.h"
#include "platform/input/InputScript.h"
#include "platform/tools/SceneDump.h"
#include "platform/core/SceneObject.h"
#include "run/EndlessRun.h"

namespace {

eng::Engine* hookedEngine = nullptr;
int heldQuality = -1;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* overtake_scene_dump() {
    static std::string text;
    text = hookedEngine ? eng::tools::SceneDumpJson(*hookedEngine) : std::string();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void overtake_hold_quality(int level) { heldQuality = level; }

// The size the last 3D pass drew at (dynamic resolution's choice within the level's budget), as
// width * 65536 + height; 0 before the first one.
EMSCRIPTEN_KEEPALIVE int overtake_scene_size() {
    const auto* window = hookedEngine ? dynamic_cast<const eng::sdl::WindowBackend*>(hookedEngine->backend()) : nullptr;
    return window ? window->lastSceneWidth() * 65536 + window->lastSceneHeight() : 0;
}

// Only a test visit installs it (see InstallTestHook).
EMSCRIPTEN_KEEPALIVE int overtake_script(const char* text) {
    return hookedEngine && text && hookedEngine->Get<eng::InputScript>().LoadText(text, "the page's test hook") ? 1 : 0;
}

// Keeps the run on screen from ending, so a measure of its frames times the road and not the
// results screen; gone with the scene.
EMSCRIPTEN_KEEPALIVE void overtake_endless_run() {
    if (hookedEngine) hookedEngine->world().CreateObject("EndlessRun")->AddComponent<EndlessRun>();
}

}  // extern "C"

namespace app::web {

void InstallTestHook(eng::Engine& engine, bool testVisit) {
    hookedEngine = &engine;
    // One statement per member: a comma outside parentheses would split the macro's argument.
    EM_ASM({
        var hook = {};
        hook['sceneDump'] = function() { return UTF8ToString(Module['_overtake_scene_dump']()); };
        hook['holdQuality'] = function(level) { Module['_overtake_hold_quality'](level | 0); };
        hook['sceneSize'] = function() {
            var packed = Module['_overtake_scene_size']();
            if (packed <= 0) return null;
            var size = {};
            size['width'] = packed >>> 16;
            size['height'] = packed & 65535;
            return size;
        };
        if ($0) {
            hook['script'] = function(text) {
                var top = stackSave();
                var ok = Module['_overtake_script'](allocateUTF8OnStack(String(text)));
                stackRestore(top);
                return !!ok;
            };
            hook['endlessRun'] = function() { Module['_overtake_endless_run'](); };
        }
        window['overtakeTest'] = hook;
    }, testVisit ? 1 : 0);
}

void TestHookFrame() {
    // The game sets its own level from the profile as a scene starts; a held level wins.
    if (heldQuality >= 0) eng::QualitySettings::SetQualityLevel(heldQuality, false);
}

}  // namespace app::web
