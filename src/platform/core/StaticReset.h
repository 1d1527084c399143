#pragma once
// Game statics that must not leak from one engine into the next (a test builds many engines in
// one process; a scene-to-load left over from the last one would send the next elsewhere).
// A file that owns such a static registers its reset once, at namespace scope:
//
//     static const eng::StaticReset resetSceneToLoad([] { LoadingScreenManager::sceneToLoad = -1; });
//
// Every engine runs all registered resets when it starts and again when it ends.
namespace eng {

class StaticReset {
public:
    using Fn = void (*)();
    explicit StaticReset(Fn fn);
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

    static void RunAll();

private:
    Fn fn_;
    StaticReset* next_;
};

}  // namespace eng
