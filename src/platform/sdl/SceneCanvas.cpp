#include "platform/sdl/SceneCanvas.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace eng::sdl {

#ifdef __EMSCRIPTEN__

bool SceneCanvas::Open() {
    window_ = emscripten_webgl_get_current_context();
    if (window_ <= 0) return false;
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    // Opaque, with its own depth buffer: the world is drawn straight into it. Multisampling
    // stays the off-screen frame's business, so a level without it pays nothing for it here.
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;
    a.preserveDrawingBuffer = EM_FALSE;
    a.majorVersion = 2;
    a.minorVersion = 0;
    scene_ = emscripten_webgl_create_context(kCanvasId, &a);
    if (scene_ <= 0) scene_ = 0;
    MakeCurrent(window_);
    return open();
}

void SceneCanvas::MakeCurrent(std::intptr_t context) { emscripten_webgl_make_context_current(context); }

void SceneCanvas::BeginScene(int width, int height) {
    MakeCurrent(scene_);
    if (width != width_ || height != height_) {
        // The canvas keeps its place and size on the page; only its pixels change.
        emscripten_set_canvas_element_size(kCanvasId, width, height);
        width_ = width;
        height_ = height;
    }
}

void SceneCanvas::EndScene() { MakeCurrent(window_); }

bool SceneCanvas::SceneLost() const { return open() && emscripten_is_webgl_context_lost(scene_); }
bool SceneCanvas::WindowLost() const { return window_ > 0 && emscripten_is_webgl_context_lost(window_); }

#else

bool SceneCanvas::Open() { return false; }
void SceneCanvas::MakeCurrent(std::intptr_t) {}
void SceneCanvas::BeginScene(int, int) {}
void SceneCanvas::EndScene() {}
bool SceneCanvas::SceneLost() const { return false; }
bool SceneCanvas::WindowLost() const { return false; }

#endif

}  // namespace eng::sdl
