// The window backend's devices, end to end: SDL events (as a keyboard, mouse and touch screen
// send them) reach the controls and the input state, and an advert on screen takes them all.
// Runs in a private Xvfb; skipped when there is none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <memory>
#include <optional>

#include "platform/ads/AdSdk.h"
#include "platform/app/Application.h"
#include "platform/app/Lifecycle.h"
#include "platform/host/TestHost.h"
#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "platform/host/Host.h"
#include "platform/input/Input.h"
#include "platform/sdl/AdOverlayView.h"
#include "platform/backend/WindowBackend.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "run/GameController.h"
#include "scenes/SceneList.h"
#include "support/WindowFixture.h"

namespace {

using eng::Vec2;

using eng::Vec4;

// Each test drives a real test window by queuing SDL events and then running frames, so nothing it
// pushes is seen until the next Frames or Seconds call. SetUp builds one canvas with a hold
// button, a click button and a slider, and the buttons' listeners only bump counters. The tests
// compare those counters as running totals, since nothing resets them within a test.
class WindowInput : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked here. Otherwise this would go on to open a window after the base had given
        // up.
        if (IsSkipped() || HasFatalFailure()) return;
        eng::sdl::WindowOptions w = TestWindowOptions();
        // Both bindings name the action of the listener added to steer_ below. The strings must
        // match exactly, or the key and the shoulder button would reach no control.
        w.bindings = {{eng::KeyCode::LeftArrow, eng::PadButton::None, "Test.Steer(-1)"},
                      {eng::KeyCode::None, eng::PadButton::RightShoulder, "Test.Steer(-1)"}};
        ASSERT_NO_FATAL_FAILURE(OpenTestWindow(w));

        eng::SceneObject* canvas = world().CreateObject("canvas");
        canvas->AddComponent<eng::Canvas>()->referenceResolution = Vec2(1280, 720);
        steer_ = Control("steer", canvas, Vec2(0.1f, 0.2f));
        steer_->AddPointerDownListener("Test.Steer(-1)", [this] { ++steerDowns; });
        steer_->AddPointerUpListener("Test.Steer(0)", [this] { ++steerUps; });
        click_ = Control("click", canvas, Vec2(0.5f, 0.5f));
        click_->AddListener("Test.Click", [this] { ++clicks; });
        eng::SceneObject* s = world().CreateObject("slider", canvas->transform());
        auto* r = s->AddComponent<eng::RectTransform>();
        r->anchorMin = r->anchorMax = Vec2(0.5f, 0.1f);
        r->sizeDelta = Vec2(400, 40);
        slider_ = s->AddComponent<eng::Slider>();
        Frames(2);
    }

    eng::Button* Control(const char* name, eng::SceneObject* canvas, Vec2 anchor) {
        eng::SceneObject* o = world().CreateObject(name, canvas->transform());
        auto* r = o->AddComponent<eng::RectTransform>();
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = Vec2(160, 120);
        o->AddComponent<eng::Image>();
        return o->AddComponent<eng::Button>();
    }

    // Centre of a control in window coordinates (y down), where a mouse would be.
    Vec2 WindowPoint(const eng::Behaviour& c, float along = 0.5f) {
        Vec4 r = eng::ComputeUIRect(*c.object(), Vec2(1280, 720)).rect;
        return Vec2(r.x + r.z * along, 720.f - (r.y + r.w * 0.5f));
    }

    // SDL copies the event into its queue, so the local may go out of scope at once. Only the key
    // code is filled in; the scancode stays zero.
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    // SDL_Event is a union, so the coordinates must go into the member that fits the type: motion
    // for a move, button for a press or release. The casts drop fractions of a pixel, which is why
    // position checks allow a small tolerance.
    void Mouse(Uint32 type, Vec2 p) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(p.x);
            e.motion.y = static_cast<int>(p.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(p.x);
            e.button.y = static_cast<int>(p.y);
        }
        SDL_PushEvent(&e);
    }

    void Pad(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.button = button;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        SDL_PushEvent(&e);
    }

    // Press and release get a frame each, so the press has been handled before the release is
    // queued. The click's effects can be checked as soon as this returns.
    void Click(Vec2 p) {
        Mouse(SDL_MOUSEBUTTONDOWN, p);
        Frames(1);
        Mouse(SDL_MOUSEBUTTONUP, p);
        Frames(1);
    }

    eng::Button* steer_ = nullptr;
    eng::Button* click_ = nullptr;
    eng::Slider* slider_ = nullptr;
    int steerDowns = 0, steerUps = 0, clicks = 0;
};

TEST_F(WindowInput, AHeldKeyHoldsItsBoundControlAndReachesTheKeyState) {
    Key(SDLK_LEFT, true);
    Frames(1);
    EXPECT_EQ(steerDowns, 1);
    EXPECT_TRUE(steer_->pressed());
    EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::LeftArrow));
    EXPECT_LT(eng::Input::GetAxis("Horizontal"), 0.f);
    // No new event is pushed here, so a second count could come only from the held state being
    // taken for a fresh press.
    Frames(5);
    EXPECT_EQ(steerDowns, 1) << "a held key presses once";
    Key(SDLK_LEFT, false);
    Frames(1);
    EXPECT_EQ(steerUps, 1);
    EXPECT_FALSE(steer_->pressed());
    EXPECT_FALSE(eng::Input::GetKey(eng::KeyCode::LeftArrow));
}

TEST_F(WindowInput, TheMouseClicksButtonsDragsSlidersAndIsATouch) {
    Vec2 p = WindowPoint(*click_);
    Mouse(SDL_MOUSEBUTTONDOWN, p);
    Frames(1);
    EXPECT_EQ(eng::Input::touchCount(), 1);
    EXPECT_NEAR(eng::Input::GetTouch(0).position.y, 720.f - p.y, 1.f) << "touches count y up from the bottom";
    Mouse(SDL_MOUSEBUTTONUP, p);
    Frames(1);
    EXPECT_EQ(clicks, 1);

    // The drag starts at 0.1 and ends at 0.75, so a slider that took only the press would fail the
    // check. The 0.01 tolerance is 4 units of its 400 width.
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(*slider_, 0.1f));
    Frames(1);
    Mouse(SDL_MOUSEMOTION, WindowPoint(*slider_, 0.75f));
    Frames(1);
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(*slider_, 0.75f));
    Frames(1);
    EXPECT_NEAR(slider_->value(), 0.75f, 0.01f);
    // Still the one click from before: the drag and its release must not count as a click on the
    // button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInput, AGameControllerSteersGoesBackAndPressesTheControlItPicks) {
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // This is the largest value a signed 16-bit axis can hold, the stick fully to the right. No
    // centring event follows, so it stays there for the rest of the test.
    stick.caxis.value = 32767;
    SDL_PushEvent(&stick);
    Frames(1);
    EXPECT_GT(eng::Input::GetAxis("Horizontal"), 0.9f);

    Pad(SDL_CONTROLLER_BUTTON_B, true);
    Frames(1);
    EXPECT_TRUE(eng::Input::GetKey(eng::KeyCode::Escape)) << "B is the back key";
    Pad(SDL_CONTROLLER_BUTTON_B, false);
    Frames(1);

    Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frames(1);
    Pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Frames(1);
    // Checked before the d-pad walk, because A may land on the steering button on its way to
    // click_ and raise these counts.
    EXPECT_EQ(steerDowns, 1);
    EXPECT_EQ(steerUps, 1);

    // The d-pad walks the controls; A presses the one it is on.
    for (int i = 0; i < 3 && clicks == 0; ++i) {
        Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        Frames(1);
        Pad(SDL_CONTROLLER_BUTTON_A, true);
        Frames(1);
        Pad(SDL_CONTROLLER_BUTTON_A, false);
        Frames(1);
    }
    EXPECT_EQ(clicks, 1);
}

// A on a focused hold control is a finger on it: the press runs on A down and the release on
// A up; hidden meanwhile, it is let go once and A's later release does nothing more.
TEST_F(WindowInput, AOnAFocusedHoldControlRunsItsPressAndReleaseOnce) {
    for (int i = 0; i < 4 && steerDowns == 0; ++i) {
        Pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
        Frames(1);
        Pad(SDL_CONTROLLER_BUTTON_A, true);
        Frames(1);
        // A is let go only when the press missed. Once the steering button is hit, the loop ends
        // with A still down, which the checks below rely on.
        if (steerDowns == 0) {
            Pad(SDL_CONTROLLER_BUTTON_A, false);
            Frames(1);
        }
    }
    ASSERT_EQ(steerDowns, 1) << "A down on the focused steering button presses it";
    EXPECT_TRUE(steer_->pressed());
    EXPECT_EQ(steerUps, 0);
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    Frames(1);
    EXPECT_EQ(steerUps, 1);
    EXPECT_FALSE(steer_->pressed());

    Pad(SDL_CONTROLLER_BUTTON_A, true);
    Frames(1);
    EXPECT_EQ(steerDowns, 2);
    steer_->object()->SetActive(false);  // a pause panel over it
    // No frame runs between hiding the button and this check, so the release has to happen inside
    // SetActive itself.
    EXPECT_EQ(steerUps, 2);
    // Shown again before A comes up, so a release still tied to the button would reach it and make
    // the count 3.
    steer_->object()->SetActive(true);
    Pad(SDL_CONTROLLER_BUTTON_A, false);
    Frames(1);
    EXPECT_EQ(steerUps, 2) << "released once, by the pause";
    EXPECT_EQ(steerDowns, 2);
}

TEST_F(WindowInput, AnAdvertOnScreenTakesEveryTouchAndKeyUntilItsCloseControl) {
    eng::AdSdk& sdk = engine->Get<eng::AdSdk>();
    // Equal bounds fix the load delay at 0.1 s and zero chances rule out failures, so the waits
    // below are long enough: 0.5 s for the load, then 1.0 s for a 0.5 s advert to offer its close
    // control.
    sdk.simulation.loadDelayMin = sdk.simulation.loadDelayMax = 0.1f;
    sdk.simulation.loadFailureChance = sdk.simulation.showFailureChance = sdk.simulation.playbackFailureChance = 0.f;
    sdk.simulation.interstitialSeconds = 0.5f;
    sdk.Init("a0123456789abc", "0123456789abcdef0123456789abcdef0");
    sdk.interstitial().AddPlacements({"b00000000000f1"});
    Seconds(0.5);
    sdk.interstitial().Show("b00000000000f1");
    Seconds(1.0);
    ASSERT_TRUE(sdk.overlay().showing);
    ASSERT_TRUE(sdk.overlay().closeOffered);

    Click(WindowPoint(*click_));
    Key(SDLK_LEFT, true);
    Frames(1);
    Key(SDLK_LEFT, false);
    Frames(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(steerDowns, 0);
    EXPECT_TRUE(sdk.overlay().showing);

    Vec4 close = eng::sdl::AdOverlayLayout::For(Vec2(1280, 720)).close;
    // The layout's rect counts y up like the other UI rects, so its centre is flipped for the
    // mouse just as in WindowPoint.
    Click(Vec2(close.x + close.z * 0.5f, 720.f - (close.y + close.w * 0.5f)));
    EXPECT_FALSE(sdk.overlay().showing);
    // The same click that did nothing under the advert now counts. The total of 1 also shows that
    // the earlier one was not kept and delivered late.
    Click(WindowPoint(*click_));
    EXPECT_EQ(clicks, 1);
}

// The window system's focus and visibility events pause a run on its game screen, and the
// phone's back key does too; coming back leaves the run paused until the player resumes.
TEST_F(WindowInput, LeavingTheWindowOrTheBackKeyPausesARunAndComingBackKeepsItPaused) {
    engine->scenes().SetBuildList(scenes::BuildSceneList());
    engine->scenes().LoadImmediately(5);
    auto* gc = world().FindObjectOfType<GameController>();
    ASSERT_TRUE(gc);
    Frames(2);
    auto windowEvent = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        // SDL numbers its windows from 1, so this addresses the first one.
        e.window.windowID = 1;
        SDL_PushEvent(&e);
    };
    // Both halves are needed: the panel must be up and the game clock stopped.
    auto paused = [&] { return gc->pause_Panel->activeSelf() && eng::Time::timeScale == 0.f; };
    const struct {
        const char* what;
        Uint8 leave, back;  // 0: the back key
    } cases[] = {{"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                 {"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {"back key", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes back to the game screen, undoing the pause left by the previous case. The asserts
        // below make sure that each case starts unpaused.
        gc->ChangeScreens("game");
        Frames(1);
        ASSERT_TRUE(gc->gamePlay_Panel->activeSelf());
        ASSERT_FALSE(paused());
        if (c.leave) {
            windowEvent(c.leave);
            Frames(1);
            EXPECT_TRUE(paused());
            EXPECT_TRUE(engine->Get<eng::AudioSystem>().paused());
            windowEvent(c.back);
            Frames(3);
            EXPECT_TRUE(paused()) << "the player resumes, not the window";
            // Sound and run part ways here: the audio system resumes with the window, while the
            // run keeps its pause.
            EXPECT_FALSE(engine->Get<eng::AudioSystem>().paused());
        } else {
            Key(SDLK_AC_BACK, true);
            Frames(1);
            Key(SDLK_AC_BACK, false);
            Frames(1);
            EXPECT_TRUE(paused());
        }
    }
}

// The window reports focus and visibility unless the host does it itself (a browser, which
// must be heard before a hidden page stops getting frames): never both, so no event comes twice.
TEST_F(WindowInput, TheWindowPostsTheLifecycleOnlyForAHostThatDoesNot) {
    for (const bool hostReports : {false, true}) {
        SCOPED_TRACE(hostReports ? "the host reports it" : "the window reports it");
        eng::TestHost host;
        host.reportsLifecycle = hostReports;
        engine->SetHost(&host);
        std::vector<eng::LifecycleEvent> heard;
        const int id = engine->Get<eng::Lifecycle>().Subscribe([&](eng::LifecycleEvent e) { heard.push_back(e); });
        for (const Uint8 what : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = what;
            e.window.windowID = 1;
            SDL_PushEvent(&e);
        }
        Frames(2);
        // The listener writes to `heard` by reference and the engine points at `host`. Both are
        // locals of this round, so they are detached before it ends.
        engine->Get<eng::Lifecycle>().Unsubscribe(id);
        engine->SetHost(nullptr);
        if (hostReports) {
            EXPECT_TRUE(heard.empty());
        } else {
            EXPECT_EQ(heard, (std::vector<eng::LifecycleEvent>{eng::LifecycleEvent::FocusLost,
                                                                eng::LifecycleEvent::FocusGained}));
        }
    }
}

// The desktop host keeps the screen awake while the game's never-sleep setting is on, through
// the screen saver of the window system the window opened on.
TEST_F(WindowInput, TheDesktopHostKeepsTheScreenAwakeWhileTheGameAsks) {
    std::unique_ptr<eng::Host> host = eng::MakeHost({"Window test", "window-test", "WINDOWTEST_"});
    if (std::string_view(host->name()) != "desktop") GTEST_SKIP() << "this build's host is " << host->name();
    host->SetStartsBrowser(false);
    engine->SetHost(host.get());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    eng::Application::SetScreenNeverSleeps(true);
    // The setting is checked after a frame has run, not straight after the call.
    Frames(1);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    eng::Application::SetScreenNeverSleeps(false);
    Frames(1);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    // Detached before `host` is destroyed at the end of the test, as the engine was given only a
    // raw pointer.
    engine->SetHost(nullptr);
}

}  // namespace
