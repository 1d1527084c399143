#include "platform/backend/WindowBackend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "platform/ads/AdSdk.h"
#include "platform/app/Application.h"
#include "platform/app/Lifecycle.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/image/Png.h"
#include "platform/image/ScreenshotName.h"
#include "platform/log/Log.h"
#include "platform/sdl/AdOverlayView.h"
#include "platform/sdl/DrawList.h"
#include "platform/sdl/DynamicResolution.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GlFunctions.h"
#include "platform/sdl/HeapTrim.h"
#include "platform/input/KeyBindings.h"
#include "platform/sdl/InputRouter.h"
#include "platform/sdl/RenderQuality.h"
#include "platform/sdl/SceneCanvas.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/SdlMixer.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace eng::sdl {

// A monotonic clock, so setting the system time cannot stretch a frame or a wait. Its zero point
// is arbitrary: only differences between two readings mean anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

namespace {

class SdlWindowBackend final : public WindowBackend {
public:
    explicit SdlWindowBackend(const WindowOptions& o) : options_(o) {}

    ~SdlWindowBackend() override {
        DropRenderers();
        input_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }

    bool Open(Engine& engine, std::string& why) {
        // Touches arrive as touches; the mouse is turned into a touch by the input router.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        // The screen saver follows the game's never-sleep setting (through the host) from the
        // first frame on.
        SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
        if (!StartVideo(why)) return false;
        const EngineConfig& config = engine.config();
        title_ = config.product.title;
        glyphsAhead_ = config.glyphsAhead;
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_InitSubSystem(SDL_INIT_SENSOR);

        if (!engine.host().PrefersGles() && CreateWindowAndContext(false)) {
            glsl_ = GlslTarget::Desktop330;
        } else if (CreateWindowAndContext(true)) {
            glsl_ = GlslTarget::Es300;
        } else {
            why = std::string("no OpenGL 3.3 or OpenGL ES 3.0 context: ") + SDL_GetError();
            return false;
        }
        if (const char* missing = gl::Load()) {
            why = std::string("the OpenGL driver lacks ") + missing;
            return false;
        }
        vsynced_ = options_.vsync && options_.paced && SDL_GL_SetSwapInterval(1) == 0;
        if (!options_.paced || !options_.vsync) SDL_GL_SetSwapInterval(0);
        if (options_.vsync && options_.paced && !vsynced_)
            Log::Info("Vsync is not available here; frames are paced to the target frame rate");

        const int iconSize = EngineConfig::kIconSize;
        std::vector<std::uint8_t> icon = config.iconRgba;
        if (icon.size() == static_cast<std::size_t>(iconSize) * iconSize * 4) {
            if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.data(), iconSize, iconSize, 32, iconSize * 4,
                                                                    SDL_PIXELFORMAT_RGBA32)) {
                SDL_SetWindowIcon(window_, s);
                SDL_FreeSurface(s);
            }
        }

        // A page that lays a canvas for the world under the window's gets the world drawn there.
        if (ownSceneCanvas_ && !sceneCanvas_.Open())
            Log::Info("No WebGL context for the scene canvas; the world is drawn on the window's canvas");
        if (!BuildRenderers()) {
            why = "the shaders did not build (see the log)";
            return false;
        }
        engine_ = &engine;
#ifdef __EMSCRIPTEN__
        // Kept from the default (true): the browser restores a lost context only when asked to.
        emscripten_set_webglcontextlost_callback(kCanvas, this, true, OnContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, true, OnContextRestored);
        if (sceneCanvas_.open()) {
            emscripten_set_webglcontextlost_callback(SceneCanvas::kCanvasId, this, true, OnContextLost);
            emscripten_set_webglcontextrestored_callback(SceneCanvas::kCanvasId, this, true, OnContextRestored);
        }
#endif
        const char* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
        std::string r = renderer ? renderer : "";
        softwareRaster_ = r.find("llvmpipe") != std::string::npos || r.find("softpipe") != std::string::npos ||
                          r.find("Software") != std::string::npos;
        input_ = std::make_unique<InputRouter>();
        input_->OpenDevices(engine);
        UpdateSizes(engine);
        Log::Info(std::string("Window ") + std::to_string(drawW_) + "x" + std::to_string(drawH_) + ", " +
                  reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)) + ", " +
                  reinterpret_cast<const char*>(gl::GetString(GL_VERSION)));

        if (options_.openAudio) {
            std::string audioWhy;
            if (auto mixer = OpenSdlMixer(audioWhy)) {
                Log::Info(std::string("Sound through the ") + SDL_GetCurrentAudioDriver() + " audio device");
                engine.Get<AudioSystem>().SetBackend(std::move(mixer));
            } else Log::Warning("No audio device (" + audioWhy + "); the game plays silently");
        }
        return true;
    }

    const char* name() const override { return "window"; }
    bool presents() const override { return true; }

    float NextFrameSeconds() override {
        // No target (-1) means the backend's own pace: 60 frames a second.
        int fps = Application::targetFrameRate();
        if (fps <= 0) fps = 60;
        const double workEnd = SteadySeconds();
        if (options_.paced && pacer_.started()) {
            double until = FramePacer::NextStart(pacer_.lastStart(), fps, vsynced_);
            for (double now = SteadySeconds(); now < until; now = SteadySeconds()) {
                double left = until - now;
                if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
                else SDL_Delay(0);
            }
        }
        const double now = SteadySeconds();
        if (sceneLevel_ >= 0 && frameBegin_ > 0.0 && options_.dynamicResolution)
            resolution_[sceneLevel_].Frame(now, now - frameBegin_, workEnd - frameBegin_, HeldPeriod());
        frameBegin_ = now;
        return pacer_.FrameSeconds(now, fps);
    }

    void PumpEvents(Engine& engine) override {
        input_->BeginFrame(engine);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    engine.RequestQuit(0);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                        UpdateSizes(engine);
                    PostLifecycle(engine, e.window.event);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    engine.Get<Lifecycle>().Post(LifecycleEvent::Hidden);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    engine.Get<Lifecycle>().Post(LifecycleEvent::Shown);
                    break;
                case SDL_RENDER_DEVICE_RESET:
                    ResetContext(engine);
                    break;
                case SDL_KEYDOWN:
                    if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                          (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                        ToggleFullscreen(engine);
                        break;
                    }
                    if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
                    input_->Handle(engine, e);
                    break;
                default:
                    input_->Handle(engine, e);
                    break;
            }
        }
        engine.Get<EventSystem>().SetScreenSize(Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
    }

    void Render(Engine& engine) override {
        if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) return;
        if (!GpuReady()) return;
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Viewport(0, 0, drawW_, drawH_);
        if (sceneCanvas_.open()) {
            // The window's canvas lies over the world's: where no control is, it lets it show.
            gl::ClearColor(0.f, 0.f, 0.f, 0.f);
            gl::Clear(GL_COLOR_BUFFER_BIT);
        }
        if (clearOnly_) {
            gl::ClearColor(0.1f, 0.12f, 0.16f, 1.f);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            const int level = std::clamp(QualitySettings::EffectiveLevel(), 0, 2);
            RenderQuality q = RenderQuality::ForLevel(level);
            // On a software rasteriser (Mesa llvmpipe, measured) multisampling costs more than the
            // whole rest of the frame.
            if (softwareRaster_) q.msaaSamples = 0;
            list_.Gather(engine.world());
            // Behind a full-screen opaque picture (the boot and loading screens) the 3D pass would
            // fill the window for nothing: it is the frame's dearest part on a software rasteriser.
            if (ui_->CoversScreen(list_, drawW_, drawH_) || !SceneBuilt()) {
                scene_->Skip();
                sceneLevel_ = -1;  // a loading screen's long frames say nothing of the 3D pass
            } else {
                sceneLevel_ = level;
                q.resolutionShare = DynamicResolution::ShareAt(resolution_[level].step(), q.dynamicFloor);
                sceneSize_ = q.FrameSize(drawW_, drawH_);
                if (sceneCanvas_.open()) sceneCanvas_.BeginScene(sceneSize_.width, sceneSize_.height);
                scene_->Draw(engine, drawW_, drawH_, q);
                // Handed to the rasteriser's threads now, the world fills the window while this
                // thread lays out the UI, and the UI then touches only the tiles it covers. Measured
                // on two software-rendering cores: a fifth more frames, and a quarter off the slowest.
                gl::Flush();
                if (sceneCanvas_.open()) {
                    sceneCanvas_.EndScene();
                    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
                    gl::Viewport(0, 0, drawW_, drawH_);
                }
            }
            ui_->Draw(list_, drawW_, drawH_);
            DrawFocus();
            if (AdSdk* sdk = engine.Find<AdSdk>())
                DrawAdOverlay(*ui_, sdk->overlay(), Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
        }
        MaybeScreenshot(engine);
        SDL_GL_SwapWindow(window_);
        if (engine.scenes().activeSceneIndex() != trimmedScene_) {
            trimmedScene_ = engine.scenes().activeSceneIndex();
            heapTrim_.SceneLoaded();
        }
        heapTrim_.Frame();
        if (firstPresent_ == 0.0) {
            firstPresent_ = SteadySeconds();
            if (options_.startSeconds > 0.0)
                Log::Info("First frame shown " +
                          std::to_string(static_cast<int>((firstPresent_ - options_.startSeconds) * 1000.0 + 0.5)) +
                          " ms after start");
        }
    }

    int lastDrawCalls() const override { return scene_ && ui_ ? scene_->drawCalls() + ui_->batch().drawCalls() : 0; }
    int lastTriangles() const override { return scene_ ? scene_->triangles() : 0; }
    int textureUploads() const override { return ui_ ? ui_->textureUploads() : 0; }
    std::size_t pictureTextureBytes() const override { return ui_ ? ui_->pictureBytes() : 0; }
    int lastSceneWidth() const override { return sceneSize_.width; }
    int lastSceneHeight() const override { return sceneSize_.height; }
    double firstPresentSeconds() const override { return firstPresent_; }
    void SetClearOnly(bool on) override { clearOnly_ = on; }

private:
    // Every GPU object the frame needs is made from what the CPU side holds: programs now,
    // meshes, pictures, glyphs and off-screen targets as they are first drawn. Run again on a
    // fresh context, it brings the screen back where it was.
    //
    // The 3D pass's programs wait for the first frame that shows the world: the first screens
    // (the boot's gates, the loading screens) cover it, and compiling them is a large part of
    // the time before the first frame.
    bool BuildRenderers() {
        scene_ = std::make_unique<SceneRenderer>();
        ui_ = std::make_unique<UiRenderer>();
        sceneState_ = SceneState::NotBuilt;
        if (sceneCanvas_.open()) scene_->SetOwnCanvas(true);
        if (ui_->Init(glsl_)) {
            ui_->SetGlyphsAhead(glyphsAhead_);
            return true;
        }
        DropRenderers();
        return false;
    }

    // Whether the 3D pass can draw, building it the first time it is asked.
    bool SceneBuilt() {
        if (sceneState_ != SceneState::NotBuilt) return sceneState_ == SceneState::Built;
        bool ok = false;
        if (sceneCanvas_.open()) sceneCanvas_.InScene([&] { ok = scene_->Init(glsl_); });
        else ok = scene_->Init(glsl_);
        sceneState_ = ok ? SceneState::Built : SceneState::Failed;
        if (!ok) Log::Error("The 3D shaders did not build (see above); the world is not drawn");
        // Every program the window uses is built now; the compiler's own tables would only
        // take memory until a lost context makes them again.
        if (gl::ReleaseShaderCompiler) gl::ReleaseShaderCompiler();
        return ok;
    }

    // Each renderer's objects are deleted in the context that made them.
    void DropRenderers() {
        if (sceneCanvas_.open()) sceneCanvas_.InScene([&] { scene_.reset(); });
        scene_.reset();
        ui_.reset();
    }

    // The old context's objects are dropped without a call into GL, then built again.
    bool RebuildRenderers() {
        // A context that survived (the browser took only the other one) gets its objects deleted
        // properly; the lost one's names mean nothing any more.
        if (sceneCanvas_.open() && !sceneCanvas_.SceneLost()) sceneCanvas_.InScene([&] { scene_.reset(); });
        if (!sceneCanvas_.WindowLost()) ui_.reset();
        gl::ForgetContext();
        ui_.reset();
        scene_.reset();
        if (const char* missing = gl::Load()) {
            Log::Error(std::string("The new OpenGL context lacks ") + missing + "; nothing can be drawn");
            return false;
        }
        if (!BuildRenderers()) {
            Log::Error("The shaders did not build again on the new OpenGL context; nothing can be drawn");
            return false;
        }
        return true;
    }

    // While the context is lost nothing is drawn; once it is back, everything is rebuilt
    // before the first frame on it.
    bool GpuReady() {
#ifdef __EMSCRIPTEN__
        const bool lostNow =
            emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()) || sceneCanvas_.SceneLost();
        if (contextLost_ || lostNow) {
            if (!contextRestored_ || lostNow) return false;
            contextLost_ = contextRestored_ = false;
            if (RebuildRenderers()) Log::Info("The WebGL context is back; the screen was rebuilt");
            if (engine_) engine_->Get<Lifecycle>().Post(LifecycleEvent::Shown);
        }
#endif
        return scene_ && ui_;
    }

    static bool PageHasSceneCanvas() {
#ifdef __EMSCRIPTEN__
        return EM_ASM_INT({ return document.querySelector(UTF8ToString($0)) ? 1 : 0; }, SceneCanvas::kCanvasId) != 0;
#else
        return false;
#endif
    }

#ifdef __EMSCRIPTEN__
    static constexpr const char* kCanvas = "#canvas";

    // A phone drops the GPU context of a page when memory runs short or the page goes to the
    // background. The game then stands as if the player had left the page: a run pauses.
    static EM_BOOL OnContextLost(int, const void*, void* self) {
        auto* w = static_cast<SdlWindowBackend*>(self);
        if (!w->contextLost_) {
            Log::Warning("The WebGL context was lost; the game waits for it to come back");
            if (w->engine_) w->engine_->Get<Lifecycle>().Post(LifecycleEvent::Hidden);
        }
        w->contextLost_ = true;
        w->contextRestored_ = false;
        return EM_TRUE;  // asks the browser to restore it
    }

    static EM_BOOL OnContextRestored(int, const void*, void* self) {
        static_cast<SdlWindowBackend*>(self)->contextRestored_ = true;
        return EM_TRUE;
    }
#endif

    // A driver reset (SDL reports it for the whole device) leaves the context dead: a new one
    // on the same window, and everything drawn from it made again. A run pauses as when the
    // window is left.
    void ResetContext(Engine& engine) {
        Log::Warning("The GPU device was reset; making a new OpenGL context and rebuilding the screen");
        engine.Get<Lifecycle>().Post(LifecycleEvent::Hidden);
        gl::ForgetContext();
        ui_.reset();
        scene_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_ || SDL_GL_MakeCurrent(window_, context_) != 0) {
            Log::Error(std::string("No new OpenGL context after the reset (") + SDL_GetError() + "); nothing can be drawn");
        } else {
            SDL_GL_SetSwapInterval(vsynced_ ? 1 : 0);
            if (RebuildRenderers()) Log::Info("The screen was rebuilt on the new OpenGL context");
        }
        engine.Get<Lifecycle>().Post(LifecycleEvent::Shown);
    }

    // Focus and visibility as the window system reports them become lifecycle events; the
    // engine hands them to the game in this frame's input phase.
    static void PostLifecycle(Engine& engine, Uint8 windowEvent) {
        if (engine.host().ReportsLifecycle()) return;
        switch (windowEvent) {
            case SDL_WINDOWEVENT_FOCUS_LOST: engine.Get<Lifecycle>().Post(LifecycleEvent::FocusLost); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: engine.Get<Lifecycle>().Post(LifecycleEvent::FocusGained); break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: engine.Get<Lifecycle>().Post(LifecycleEvent::Hidden); break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: engine.Get<Lifecycle>().Post(LifecycleEvent::Shown); break;
            default: break;
        }
    }

    // SDL picks the video system itself (an explicit SDL_VIDEODRIVER is honoured as given):
    // a display can be reached without DISPLAY or WAYLAND_DISPLAY in the environment. Only
    // the systems that show nothing to a player are refused, so a machine with no display
    // runs headless instead of drawing into an invisible off-screen "window".
    static bool StartVideo(std::string& why) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            why = SDL_GetError();
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        // A string_view must not be built from a null pointer, which SDL returns when no driver is
        // active.
        std::string_view d = driver ? driver : "";
        const char* forced = std::getenv("SDL_VIDEODRIVER");
        if ((d == "offscreen" || d == "dummy" || d == "evdev") && !(forced && *forced)) {
            why = "no display (SDL found only its " + std::string(d) + " video driver)";
            // The start itself succeeded, so it is undone before reporting failure.
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        return true;
    }

    bool CreateWindowAndContext(bool es) {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        context_ = nullptr;
        window_ = nullptr;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        // No depth buffer on the window: the 3D pass has its own off-screen one, and a window that
        // has one costs Mesa's software rasteriser its fast path for every pass drawn onto it (the
        // stretch of the 3D frame and the UI).
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        // Over the world's own canvas the window's is transparent where no control is.
        if (ownSceneCanvas_) SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                                   options_.height, flags);
        if (!window_) return false;
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        return true;
    }

    // The frame time dynamic resolution holds: the display's, or the game's target when that is
    // slower (a display that reports no rate counts as 60 Hz).
    double HeldPeriod() const {
        int hz = displayHz_ > 0 ? displayHz_ : 60;
        const int target = Application::targetFrameRate();
        if (target > 0) hz = std::min(hz, target);
        return 1.0 / hz;
    }

    void UpdateSizes(Engine& engine) {
        SDL_DisplayMode mode{};
        displayHz_ = SDL_GetWindowDisplayMode(window_, &mode) == 0 ? mode.refresh_rate : 0;
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
        input_->SetSizes(ww, wh, drawW_, drawH_);
        engine.Get<EventSystem>().SetScreenSize(Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_)));
    }

    void ToggleFullscreen(Engine& engine) {
        // The desktop flag contains the plain full-screen bit, so this test is true for either
        // kind of full screen.
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::Warning(std::string("Full screen could not be toggled: ") + SDL_GetError());
        // Refreshes the sizes at once instead of waiting for the resize event.
        UpdateSizes(engine);
    }

    void DrawFocus() {
        // The control a game controller points at wears a bright frame.
        Behaviour* f = input_->focused();
        if (!f) return;
        // The rectangle is x, y, width, height, so z and w are sizes and not a far corner.
        Vec4 r = ComputeUIRect(*f->object(), Vec2(static_cast<float>(drawW_), static_cast<float>(drawH_))).rect;
        UiBatch& b = ui_->batch();
        b.Begin(drawW_, drawH_);
        const float t = 4.f;
        const Color c{1.f, 0.85f, 0.2f, 0.95f};
        // Four bars, 4 pixels thick, around the outside of the control. For a rectangle at (100,
        // 50) of 200x40 the top bar runs from (96, 46) to (304, 50). The top and bottom bars
        // include the corners and the side bars do not, so the slightly see-through colour is
        // never laid down twice.
        b.Quad(Vec2(r.x - t, r.y - t), Vec2(r.x + r.z + t, r.y), Vec2(0), Vec2(1), c);
        b.Quad(Vec2(r.x - t, r.y + r.w), Vec2(r.x + r.z + t, r.y + r.w + t), Vec2(0), Vec2(1), c);
        b.Quad(Vec2(r.x - t, r.y), Vec2(r.x, r.y + r.w), Vec2(0), Vec2(1), c);
        b.Quad(Vec2(r.x + r.z, r.y), Vec2(r.x + r.z + t, r.y + r.w), Vec2(0), Vec2(1), c);
        b.End();
    }

    std::string F12Path(const Engine& engine) const {
        std::string dir = engine.config().dataDir.empty() ? "." : engine.config().dataDir;
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
        return FreeScreenshotPath(dir, stamp);
    }

    // Saves the finished frame when the timed shot is due or F12 was pressed. It reads the
    // framebuffer, so it has to run after all drawing.
    void MaybeScreenshot(const Engine& engine) {
        std::string path;
        // The timed shot is taken once, and a negative time turns it off. The small tolerance lets
        // a clock summed from frame times count as on time when rounding leaves it just short of
        // the mark.
        if (!options_.screenshotPath.empty() && options_.screenshotAt >= 0.0 && !timedShotDone_ &&
            Time::unscaledTime + 1e-9 >= options_.screenshotAt) {
            path = options_.screenshotPath;
            // Set before writing, so a failed write is not tried again every frame.
            timedShotDone_ = true;
        } else if (screenshotRequested_) {
            path = F12Path(engine);
        }
        // Cleared in either case: an F12 press in the same frame as the timed shot gives one
        // picture, not two.
        screenshotRequested_ = false;
        if (path.empty()) return;
        PngImage img;
        img.width = drawW_;
        img.height = drawH_;
        img.channels = 3;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(drawW_) * drawH_ * 4);
        // Rows of four-byte pixels always fit this alignment, so the data comes without padding
        // and the row offsets below hold.
        gl::PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl::ReadPixels(0, 0, drawW_, drawH_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        img.pixels.resize(static_cast<std::size_t>(drawW_) * drawH_ * 3);
        for (int y = 0; y < drawH_; ++y) {
            // OpenGL's first row is the bottom one and a PNG's is the top one: at a height of 720,
            // picture row 0 is read from row 719. Alpha is dropped, so blending leftovers cannot
            // make the picture see-through.
            const std::uint8_t* src = &rgba[static_cast<std::size_t>(drawH_ - 1 - y) * drawW_ * 4];
            std::uint8_t* dst = &img.pixels[static_cast<std::size_t>(y) * drawW_ * 3];
            for (int x = 0; x < drawW_; ++x) {
                dst[x * 3] = src[x * 4];
                dst[x * 3 + 1] = src[x * 4 + 1];
                dst[x * 3 + 2] = src[x * 4 + 2];
            }
        }
        if (WritePngFile(path, img)) Log::Info("Screenshot saved: " + path);
    }

    WindowOptions options_;
    Engine* engine_ = nullptr;
    std::string title_;
    std::string glyphsAhead_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlslTarget glsl_ = GlslTarget::Desktop330;
    std::unique_ptr<SceneRenderer> scene_;
    enum class SceneState { NotBuilt, Built, Failed } sceneState_ = SceneState::NotBuilt;
    std::unique_ptr<UiRenderer> ui_;
    SceneCanvas sceneCanvas_;
    bool ownSceneCanvas_ = PageHasSceneCanvas();
    std::unique_ptr<InputRouter> input_;
    DrawList list_;
    FramePacer pacer_;
    DynamicResolution resolution_[3];  // one per quality level
    int sceneLevel_ = -1;              // the level the last 3D pass drew at; -1: none drawn
    double frameBegin_ = 0.0;
    int displayHz_ = 0;
    Size2 sceneSize_;
    int drawW_ = 1, drawH_ = 1;
    bool vsynced_ = false;
    bool softwareRaster_ = false;
    bool clearOnly_ = false;
    bool screenshotRequested_ = false;
    bool timedShotDone_ = false;
    HeapTrim heapTrim_;
    int trimmedScene_ = -1;         // the scene the allocator was last trimmed after
    bool contextLost_ = false;      // the browser took the WebGL context away
    bool contextRestored_ = false;  // and has given it back, not yet rebuilt on
    double firstPresent_ = 0.0;
};

}  // namespace

std::unique_ptr<WindowBackend> OpenWindow(Engine& engine, const WindowOptions& options, std::string& why) {
    HeapTrim::Configure();
    auto backend = std::make_unique<SdlWindowBackend>(options);
    if (!backend->Open(engine, why)) return nullptr;
    // Bindings given with the window are the engine's, for every key source.
    if (!options.bindings.empty()) engine.Get<KeyBindings>().Set(options.bindings);
    return backend;
}

}  // namespace eng::sdl
