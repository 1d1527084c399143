/*
 * Runs a loaded run scene under a test host and checks what focus loss, hiding and the back key do
 * to it. Lifecycle events go in through the host and keys through the input system, and a frame
 * must pass before either shows its effect. Results are read from the panels, the time scale, the
 * audio system and the number of interstitial lines in the log, which stands for the number of
 * pauses.
 */
#include <gtest/gtest.h>

#include "platform/app/Lifecycle.h"
#include "platform/audio/Audio.h"
#include "platform/host/TestHost.h"
#include "platform/input/Input.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

class PauseOnLeaveTest : public testing_support::RunSceneTest {
protected:
    void SetUp() override {
        engine->SetHost(&host);
        Load(5);
        Start();
        ASSERT_TRUE(gc->gamePlay_Panel->activeSelf()) << "the run starts on its game screen";
    }
    // The host is a member of this class and is destroyed before the base fixture, so the engine
    // has to let go of it here.
    void TearDown() override { engine->SetHost(nullptr); }
    // Both signs are needed: the pause panel is up and game time is frozen.
    bool Paused() { return gc->pause_Panel->activeSelf() && Time::timeScale == 0.f; }
    bool SoundPaused() { return engine->Get<AudioSystem>().paused(); }
    void Post(LifecycleEvent e) {
        host.PostLifecycle(e);
        Frames(1);
    }

    TestHost host;
};

TEST_F(PauseOnLeaveTest, LeavingTheGameScreenPausesTheRunAndComingBackKeepsItPaused) {
    struct Case {
        LifecycleEvent leave, back;
    } cases[] = {{LifecycleEvent::FocusLost, LifecycleEvent::FocusGained},
                 {LifecycleEvent::Hidden, LifecycleEvent::Shown}};
    for (const Case& c : cases) {
        SCOPED_TRACE(LifecycleEventName(c.leave));
        // The first case ends on the pause screen, so the second has to return to the game screen
        // before it can test a new pause.
        gc->ChangeScreens("game");
        Frames(1);
        ASSERT_FALSE(Paused());
        // The log keeps its lines across both cases, so the checks compare with this starting
        // count.
        const int pauses = log.Count("Intersitial ad call 1");

        Post(c.leave);
        EXPECT_TRUE(Paused());
        EXPECT_FALSE(gc->gamePlay_Panel->activeSelf());
        EXPECT_TRUE(SoundPaused());
        // The pause button's own path: its interstitial request comes with it.
        EXPECT_EQ(log.Count("Intersitial ad call 1"), pauses + 1);

        Post(c.back);
        Frames(30);
        EXPECT_TRUE(Paused()) << "coming back waits for the player to resume";
        EXPECT_FALSE(SoundPaused());
        // A second loss while paused does not pause again.
        Post(c.leave);
        EXPECT_EQ(log.Count("Intersitial ad call 1"), pauses + 1);
        Post(c.back);
    }
}

TEST_F(PauseOnLeaveTest, TheBackKeyPausesOnTheGameScreenOnly) {
    engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
    Frames(1);
    // Released after one frame, so that the later press counts as a new one.
    engine->Get<InputSystem>().InjectKey(KeyCode::Escape, false);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(SoundPaused()) << "a pause the player asked for keeps the pause panel's own sound";

    // On the pause screen the back key changes nothing here.
    const int pauses = log.Count("Intersitial ad call 1");
    engine->Get<InputSystem>().InjectKey(KeyCode::Escape, true);
    Frames(1);
    engine->Get<InputSystem>().InjectKey(KeyCode::Escape, false);
    EXPECT_EQ(log.Count("Intersitial ad call 1"), pauses);
}

TEST_F(PauseOnLeaveTest, OutsideTheGameScreenLeavingOnlyPausesSound) {
    for (const char* screen : {"win", "fail"}) {
        SCOPED_TRACE(screen);
        gc->ChangeScreens(screen);
        Frames(1);
        Post(LifecycleEvent::FocusLost);
        // These screens already end the run, so a focus loss must not put the pause panel over
        // them.
        EXPECT_FALSE(gc->pause_Panel->activeSelf());
        EXPECT_TRUE(SoundPaused());
        Post(LifecycleEvent::FocusGained);
        EXPECT_FALSE(SoundPaused());
    }
}

}  // namespace
