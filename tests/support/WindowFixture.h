#pragma once
// A window test's engine beside a private X server: the test skips where there is no Xvfb, and
// DISPLAY points at the server (with no Wayland) for this test only. A fixture that opens a
// window keeps it in `window_` (OpenTestWindow); teardown unplugs it from the engine before it
// closes.
//
// A fixture's own SetUp starts with:
//     WindowTest::SetUp();
//     if (IsSkipped() || HasFatalFailure()) return;
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/backend/WindowBackend.h"
#include "support/EngineFixture.h"
#include "support/GlDriver.h"
#include "support/ScopedEnv.h"
#include "support/Xvfb.h"

namespace testing_support {

class WindowTest : public EngineTest {
protected:
    void SetUp() override {
        if (x_.missing()) GTEST_SKIP() << "No Xvfb here; the window cannot be tested";
        ASSERT_TRUE(x_.ok()) << x_.error();
        display_.emplace("DISPLAY", x_.display().c_str());
        wayland_.emplace("WAYLAND_DISPLAY", nullptr);
    }

    // A window that draws as fast as the test asks: unpaced, no vsync, no sound device.
    static eng::sdl::WindowOptions TestWindowOptions() {
        eng::sdl::WindowOptions w;
        w.paced = false;
        w.vsync = false;
        w.openAudio = false;
        return w;
    }

    // Opens `window_` and plugs it into the engine; a window that does not open fails the test.
    // Call it as ASSERT_NO_FATAL_FAILURE(OpenTestWindow(w)).
    void OpenTestWindow(const eng::sdl::WindowOptions& w) {
        std::string why;
        window_ = eng::sdl::OpenWindow(*engine, w, why);
        ASSERT_TRUE(window_) << why;
        PinGlDriver();
        engine->SetBackend(window_.get());
    }

    void TearDown() override {
        if (engine) engine->SetBackend(nullptr);
        window_.reset();
    }

    Xvfb x_;
    std::optional<ScopedEnv> display_, wayland_;
    // The driver's shader cache writes from a thread of its own, and the leak check at exit
    // trips over that thread now and then ("Tracer caught signal 11", the test itself passed);
    // on a machine whose cache is still cold every window test writes. These tests are not
    // about the cache, so their shaders go uncached.
    ScopedEnv noShaderCache_{"MESA_SHADER_CACHE_DISABLE", "true"};
    std::unique_ptr<eng::sdl::WindowBackend> window_;
};

}  // namespace testing_support
