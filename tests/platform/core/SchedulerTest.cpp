/*
 * Drives deferred calls, coroutine waits and delayed destruction through simulated frames and
 * checks when they fire and when they are dropped. A test schedules work on a behaviour or object
 * in the fixture's world, then moves the clock with Seconds or Frames. Time::timeScale tells the
 * waits apart: those counted in seconds stand still at zero, while a next-frame wait goes on.
 * Timed checks stop short of the due moment and then step past it, so they do not hang on one
 * exact frame.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Waiter : public Behaviour {
public:
    int stage = 0;
    int calls = 0;
    // The body runs inside StartRoutine up to the first co_await, so stage tells where the routine
    // is parked: 1 in the timed wait, 2 in the next-frame wait, 3 once finished.
    Routine Wait(float s) {
        stage = 1;
        co_await WaitForSeconds{s};
        stage = 2;
        co_await NextFrame{};
        stage = 3;
    }
};

using SchedulerTest = testing_support::EngineTest;

TEST_F(SchedulerTest, DeferredCallRunsAfterGameTimeAndStandsStillAtTimeScaleZero) {
    auto* w = world().CreateObject("w")->AddComponent<Waiter>();
    w->Invoke("Tick", 1.0f, [w] { ++w->calls; });
    EXPECT_TRUE(w->IsInvoking("Tick"));
    Seconds(0.5);
    Time::timeScale = 0.f;
    Seconds(5.0);
    EXPECT_EQ(w->calls, 0);
    Time::timeScale = 1.f;
    // Game time so far is 0.5 s, as the five frozen seconds add nothing; this brings it to about
    // 0.95 s, still short of the 1 s delay, and the next 0.1 s crosses it.
    Seconds(0.45);
    EXPECT_EQ(w->calls, 0);
    Seconds(0.1);
    EXPECT_EQ(w->calls, 1);
    EXPECT_FALSE(w->IsInvoking("Tick"));
}

TEST_F(SchedulerTest, CancelByNameAndDestroyedOwnerDropCalls) {
    SceneObject* o = world().CreateObject("w");
    auto* w = o->AddComponent<Waiter>();
    int other = 0;
    w->Invoke("A", 0.1f, [w] { ++w->calls; });
    w->Invoke("B", 0.1f, [&] { ++other; });
    w->CancelInvoke("A");
    Seconds(0.2);
    EXPECT_EQ(w->calls, 0);
    EXPECT_EQ(other, 1);
    w->Invoke("B", 0.1f, [&] { ++other; });
    // The second B is still pending here. Its count staying at 1 shows that a pending call goes
    // with its owner.
    world().Destroy(o);
    Seconds(0.5);
    EXPECT_EQ(other, 1);
}

TEST_F(SchedulerTest, RoutineRunsToFirstWaitAtOnceThenFollowsGameTime) {
    auto* w = world().CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Wait(0.5f));
    EXPECT_EQ(w->stage, 1);
    Time::timeScale = 0.f;
    Seconds(2.0);
    EXPECT_EQ(w->stage, 1);
    Time::timeScale = 1.f;
    Seconds(0.45);
    EXPECT_EQ(w->stage, 1);
    int frames = 0;
    // Rounding leaves the exact resuming frame open, so this steps one frame at a time and stops
    // as soon as the stage moves. The bound of 10 keeps a routine that never resumes from hanging
    // the test.
    while (w->stage == 1 && frames < 10) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(w->stage, 2);
    EXPECT_NEAR(Time::time, 0.5, 1.0 / 60.0 + 1e-9);
    Frames(1);
    EXPECT_EQ(w->stage, 3);
    EXPECT_EQ(engine->scheduler().routineCount(), 0);
}

TEST_F(SchedulerTest, NextFrameWaitsResumeEvenAtTimeScaleZero) {
    auto* w = world().CreateObject("w")->AddComponent<Waiter>();
    Time::timeScale = 0.f;
    w->StartRoutine(w->Wait(0.f));
    Frames(1);
    EXPECT_EQ(w->stage, 2);  // a wait of 0 s is due in the next frame
    Frames(1);
    EXPECT_EQ(w->stage, 3);
}

TEST_F(SchedulerTest, DeactivatingTheOwnerStopsRoutinesButNotDeferredCalls) {
    SceneObject* o = world().CreateObject("w");
    auto* w = o->AddComponent<Waiter>();
    w->StartRoutine(w->Wait(0.2f));
    w->Invoke("Later", 0.2f, [w] { ++w->calls; });
    o->SetActive(false);
    EXPECT_EQ(engine->scheduler().routineCount(), 0);
    Seconds(0.5);
    // Stage 1 after 0.5 s means the 0.2 s wait was dropped, not merely late, while the call with
    // the same delay still ran on the inactive owner.
    EXPECT_EQ(w->stage, 1);
    EXPECT_EQ(w->calls, 1);
}

TEST_F(SchedulerTest, DestroyAfterDelayAndCancelledWhenTheObjectGoesFirst) {
    SceneObject* a = world().CreateObject("a");
    SceneObject* b = world().CreateObject("b");
    world().Destroy(a, 1.f);
    world().Destroy(b, 1.f);
    // The timer set for b is still pending when b goes at once. Running on to 1.1 s passes that
    // timer, which must then find nothing to destroy.
    world().Destroy(b);
    Seconds(0.5);
    EXPECT_TRUE(world().Contains(a));
    EXPECT_FALSE(world().Contains(b));
    Seconds(0.6);
    EXPECT_FALSE(world().Contains(a));
}

}  // namespace
