// The window's lifecycle, end to end: the window system's focus and visibility events (as SDL
// sends them) pause a run on its game screen, and the phone's back key does too. Runs in a
// private Xvfb; skipped when there is none.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/app/Lifecycle.h"
#include "platform/audio/Audio.h"
#include "platform/backend/WindowBackend.h"
#include "platform/core/Time.h"
#include "run/GameController.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/Xvfb.h"

namespace {

// As in the window input tests: the GL driver stays loaded so the leak check can name what it
// keeps to the end.
void PinGlDriver() {
    // The callback returns 0 because any other value would end dl_iterate_phdr's walk early.
    // RTLD_NOLOAD loads nothing: it takes one more reference on a library already in the process.
    // The handle is dropped on purpose, so that reference is never given back and the driver stays
    // mapped after the window closes.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}

class WindowLifecycle : public testing_support::EngineTest {
protected:
    void SetUp() override {
        if (!x_.ok()) GTEST_SKIP() << "Xvfb could not start here; the window cannot be tested";
        setenv("DISPLAY", x_.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        eng::sdl::WindowOptions w;
        w.paced = false;
        w.vsync = false;
        w.openAudio = false;
        std::string why;
        window_ = eng::sdl::OpenWindow(*engine, w, why);
        ASSERT_TRUE(window_) << why;
        // The walk sees just the libraries loaded by now, so it comes after the window has opened.
        PinGlDriver();
        engine->SetBackend(window_.get());
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(5);
        gc_ = world().FindObjectOfType<GameController>();
        ASSERT_TRUE(gc_);
        Frames(2);
        ASSERT_TRUE(gc_->gamePlay_Panel->activeSelf());
    }

    // GoogleTest runs this even after SetUp skipped or failed, so window_ may be null here. The
    // engine was given a bare pointer to the window and must let go of it before reset() destroys
    // it. x_ outlives both, being a member of the fixture.
    void TearDown() override {
        engine->SetBackend(nullptr);
        window_.reset();
        unsetenv("DISPLAY");
    }

    // SDL_PushEvent copies the event into SDL's queue and returns; the game reacts when a later
    // frame drains it, so callers follow this with Frames().
    void WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = 1;
        SDL_PushEvent(&e);
    }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }
    void Minimise() {
        WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        Frames(1);
    }
    // Press and release fall in separate frames, so a caller's check also covers the frame that
    // handled the release.
    void BackKey() {
        Key(SDLK_AC_BACK, true);
        Frames(1);
        Key(SDLK_AC_BACK, false);
        Frames(1);
    }
    // Both signs are required: a pause panel over a running clock, or a stopped clock with no
    // panel, does not count.
    bool Paused() { return gc_->pause_Panel->activeSelf() && eng::Time::timeScale == 0.f; }

    testing_support::Xvfb x_;
    std::unique_ptr<eng::sdl::WindowBackend> window_;
    GameController* gc_ = nullptr;
};

TEST_F(WindowLifecycle, LosingFocusPausesTheRunAndRegainingItKeepsItPaused) {
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    Frames(1);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(engine->Get<eng::AudioSystem>().paused());
    EXPECT_FALSE(engine->Get<eng::Lifecycle>().focused());

    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Frames(3);
    EXPECT_TRUE(Paused()) << "the player resumes, not the window";
    EXPECT_FALSE(engine->Get<eng::AudioSystem>().paused());
}

TEST_F(WindowLifecycle, MinimisingOrThePhonesBackKeyPausesTheRun) {
    for (bool minimise : {true, false}) {
        SCOPED_TRACE(minimise ? "minimised" : "back key");
        // The first pass leaves the run paused, so each pass returns to the game screen first;
        // otherwise the back key pass could succeed on the pause left by minimising.
        gc_->ChangeScreens("game");
        Frames(1);
        ASSERT_FALSE(Paused());
        if (minimise) Minimise();
        else BackKey();
        EXPECT_TRUE(Paused());
        WindowEvent(SDL_WINDOWEVENT_RESTORED);
        Frames(1);
    }
}

}  // namespace
