#pragma once
// The windowed backend: an SDL2 window with an OpenGL 3.3 core context (GLES 3.0 shaders),
// the renderer, input devices and sound. This header keeps SDL out of whoever opens it.
#include <cstddef>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/ControlBindings.h"

namespace eng::sdl {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool paced = true;           // false: frames as fast as they come (benchmarks)
    bool openAudio = true;
    bool dynamicResolution = true;  // false: the 3D pass holds its level's budget (paired measurements)
    std::string screenshotPath;  // with screenshotAt >= 0: one picture at that time, then on
    double screenshotAt = -1.0;  // seconds of real time since the first frame
    double startSeconds = 0.0;   // steady-clock seconds when the process started, for the startup line
    ControlBindings bindings;    // keys and pad buttons that work on-screen controls
};

class WindowBackend : public Backend {
public:
    // Renders quality levels and counts frames for the benchmark.
    virtual int lastDrawCalls() const = 0;
    virtual int lastTriangles() const = 0;
    // The size the last 3D pass drew at, as dynamic resolution set it.
    virtual int lastSceneWidth() const = 0;
    virtual int lastSceneHeight() const = 0;
    // Textures (pictures, glyphs) sent to the GPU since the window opened.
    virtual int textureUploads() const = 0;
    // Bytes of texture memory the UI's pictures hold now.
    virtual std::size_t pictureTextureBytes() const = 0;
    // Seconds (steady clock) when the first frame was presented; 0 before that.
    virtual double firstPresentSeconds() const = 0;
    // Draw only a cleared frame (the benchmark's baseline).
    virtual void SetClearOnly(bool on) = 0;
};

// Opens the window. On failure (no display, no GL 3.3 or GLES 3.0) returns nullptr and sets
// `why`; nothing is left open.
std::unique_ptr<WindowBackend> OpenWindow(Engine& engine, const WindowOptions& options, std::string& why);

// Steady-clock seconds, the clock the startup and benchmark figures use.
double SteadySeconds();

}  // namespace eng::sdl
