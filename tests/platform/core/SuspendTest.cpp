/*
 * Suspends the engine from inside an update, runs it suspended, then resumes it from the input
 * phase, counting the hooks heard on the way. Watcher stands for engine services and Counter for
 * scene behaviours, so the counts show which side of a frame still runs. Game time must hold still
 * while unscaled time keeps moving.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Records the hooks it hears; can suspend or resume the engine from its input phase.
class Watcher : public Service {
public:
    explicit Watcher(Engine& e) : engine(e) {}
    void BeginFrame() override {
        ++begins;
        if (resumeInInput) engine.SetSuspended(false);
    }
    void EndFrame() override { ++ends; }
    void SuspendedFrame(float s) override {
        ++suspendedFrames;
        realSeconds += s;
    }
    Engine& engine;
    int begins = 0, ends = 0, suspendedFrames = 0;
    double realSeconds = 0.0;
    bool resumeInInput = false;
};

class Counter : public Behaviour {
public:
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        ++updates;
        // Compared after the increment, so a value of 3 suspends during the third update. The
        // default of -1 never matches, because updates is at least 1 here.
        if (suspendOnUpdate == updates) Engine::Current().SetSuspended(true);
    }
    void LateUpdate() override { ++late; }
    int fixed = 0, updates = 0, late = 0;
    int suspendOnUpdate = -1;
};

class SuspendTest : public testing_support::EngineTest {
protected:
    // Asking the engine for the service is what brings it in, and doing so before the first frame
    // lets its counts match the frames run.
    Watcher& watcher = engine->Get<Watcher>();
    Counter* counter = world().CreateObject("c")->AddComponent<Counter>();
};

TEST_F(SuspendTest, ASuspendedFrameRunsOnlyInputAndSuspendedHooksWhileRealTimePasses) {
    counter->suspendOnUpdate = 3;  // suspended from inside a frame: that frame still ends normally
    Frames(3);
    EXPECT_EQ(counter->late, 3);
    EXPECT_EQ(watcher.ends, 3);
    const double gameTime = Time::time;
    const double real = Time::unscaledTime;
    const int fixed = counter->fixed;
    bool invoked = false;
    // With no delay the call is due in the next running frame, so suspension alone can hold it
    // back through the 120 frames below.
    counter->Invoke("Later", 0.f, [&] { invoked = true; });

    Frames(120);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(counter->fixed, fixed);
    EXPECT_EQ(counter->late, 3);
    EXPECT_EQ(watcher.ends, 3);
    EXPECT_FALSE(invoked);
    EXPECT_EQ(Time::time, gameTime);
    EXPECT_EQ(Time::deltaTime, 0.f);
    // The input phase ran in both kinds of frame: 3 normal and 120 suspended. At 60 frames a
    // second those 120 make the 2.0 real seconds checked next.
    EXPECT_EQ(watcher.begins, 123);
    EXPECT_EQ(watcher.suspendedFrames, 120);
    EXPECT_NEAR(watcher.realSeconds, 2.0, 1e-4);
    EXPECT_NEAR(Time::unscaledTime - real, 2.0, 1e-4);

    // Resumed from the input phase: that very frame runs whole.
    watcher.resumeInInput = true;
    // BeginFrame lifts the suspension before the engine settles how the frame goes on, so updates
    // rise from 3 to 4 and the suspended count stays at 120.
    Frames(1);
    EXPECT_EQ(counter->updates, 4);
    EXPECT_TRUE(invoked);
    EXPECT_EQ(watcher.suspendedFrames, 120);
    EXPECT_NEAR(Time::time, gameTime + 1.0 / 60.0, 1e-6);
}

}  // namespace
