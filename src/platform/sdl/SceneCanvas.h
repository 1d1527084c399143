#pragma once
#include "platform/EngineInternal.h"
// In a browser the 3D pass gets a canvas of its own, under the UI's, at the 3D pass's own size:
// the browser's compositor stretches it onto the screen as it puts the page together anyway,
// so no pass of ours fills every window pixel just to scale the world up (on a software
// WebGL that stretch cost as much as the rest of the frame; on a phone it is fill rate and
// battery). The UI's canvas above it is transparent where no control is, and stays sharp.
// Elsewhere there is no such canvas and the 3D pass draws through its off-screen frame.
//
// Each canvas has its own WebGL context: the 3D pass's objects are made and used only while
// its context is current, the UI's only while the window's is.
#include <cstdint>

namespace eng::sdl {

class SceneCanvas {
public:
    SceneCanvas() = default;
    SceneCanvas(const SceneCanvas&) = delete;
    SceneCanvas& operator=(const SceneCanvas&) = delete;

    // Makes the 3D context on the page's scene canvas; false where there is none (the desktop,
    // a page without that canvas, a browser that refuses a second context). The window's
    // context stays current.
    bool Open();
    bool open() const { return scene_ > 0; }

    // The 3D context current, its canvas sized to the frame about to be drawn; then back.
    void BeginScene(int width, int height);
    void EndScene();
    // Whether each context is lost just now.
    bool SceneLost() const;
    bool WindowLost() const;
    // The scene's context current while `f` runs (making and dropping its objects).
    template <class F> void InScene(F&& f) {
        if (!open()) return;
        MakeCurrent(scene_);
        f();
        MakeCurrent(window_);
    }

    static constexpr const char* kCanvasId = "#scene";

private:
    static void MakeCurrent(std::intptr_t context);

    std::intptr_t window_ = 0, scene_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace eng::sdl
