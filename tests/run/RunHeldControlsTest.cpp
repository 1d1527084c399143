// Steering and braking held by a finger, a key or the pad while the run pauses: whatever comes
// up while the controls cannot be seen, nothing is still held when the run goes on.
#include <gtest/gtest.h>

#include <string>

#include "platform/anim/Animator.h"
#include "platform/ui/EventSystem.h"
#include "run/RunSceneFixture.h"

using namespace eng;

namespace {

class RunHeldControlsTest : public testing_support::RunSceneTest {
protected:
    void SetUp() override {
        Load(5);
        Start();
        Frames(30);
        normal = gc->trackSpeed;
        ASSERT_GT(normal, 0.f);
    }
    EventSystem& ui() { return engine->Get<EventSystem>(); }
    Button* ButtonOf(SceneObject* o) { return o->GetComponent<Button>(); }
    float speed() { return generator()->moveSpeed; }
    float normal = 0.f;
};

TEST_F(RunHeldControlsTest, AControlLetGoWhileThePauseIsUpIsReleasedAfterResume) {
    struct Case {
        const char* control;
        bool brake;
    };
    const Case cases[] = {{"RightButton", false}, {"LeftButton", false}, {"BrakeButton", true}};
    // The finger comes up over the pause panel, off any control; the input script's release by
    // label (a key or the pad) finds the control hidden and does nothing.
    for (const Case& c : cases) {
        Button* held = ButtonOf(Find(c.control));
        ASSERT_NE(held, nullptr) << c.control;
        ui().ControlDown(*held, 3);
        Frames(10);
        if (c.brake) EXPECT_FLOAT_EQ(speed(), normal - gc->skidLimit) << c.control;
        else EXPECT_NE(gc->carScr->xInput, 0.f) << c.control;

        gc->ChangeScreens("pause");
        Frames(5);
        ui().PointerUp({960.f, 300.f}, 3);
        Frames(5);
        gc->ChangeScreens("game");
        Frames(30);

        EXPECT_EQ(gc->xIn, 0.f) << c.control;
        EXPECT_EQ(gc->carScr->xInput, 0.f) << c.control;
        EXPECT_FLOAT_EQ(speed(), normal) << c.control;
        EXPECT_FALSE(gc->carScr->GetComponent<Animator>()->GetBool("skid")) << c.control;
        EXPECT_FALSE(held->pressed()) << c.control;
        EXPECT_EQ(ui().held(3), nullptr) << c.control;
    }
}

// Two inputs on the brake (two keys, two fingers, a key and the script) brake once, and it lets
// go once the last of them does. A pause lets go of it for them all: their later releases, after
// the run goes on, change nothing.
TEST_F(RunHeldControlsTest, TwoInputsOnTheBrakeBrakeOnceAndLetGoOnce) {
    struct Case {
        const char* what;
        int first, second;  // pointer ids
        bool pause;
    };
    const int script = EventSystem::kScriptPointer;
    const Case cases[] = {
        {"two keys", 5, 6, false},           {"two keys, paused", 5, 6, true},
        {"two fingers", 0, 1, false},        {"two fingers, paused", 0, 1, true},
        {"a key and the script", 7, script, false}, {"a key and the script, paused", 7, script, true},
    };
    Button* brake = ButtonOf(Find("BrakeButton"));
    ASSERT_NE(brake, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui().ControlDown(*brake, c.first);
        ui().ControlDown(*brake, c.second);
        ui().ControlDown(*brake, c.second);  // a repeated down from the same input is no new hold
        Frames(5);
        EXPECT_FLOAT_EQ(speed(), normal - gc->skidLimit);
        if (c.pause) {
            gc->ChangeScreens("pause");
            Frames(5);
            gc->ChangeScreens("game");
            Frames(5);
            EXPECT_FLOAT_EQ(speed(), normal);
        } else {
            ui().ControlUp(*brake, c.first);
            Frames(5);
            EXPECT_FLOAT_EQ(speed(), normal - gc->skidLimit) << "the other input still holds it";
        }
        ui().ControlUp(*brake, c.first);
        ui().ControlUp(*brake, c.second);
        Frames(5);
        EXPECT_FLOAT_EQ(speed(), normal);
        EXPECT_FALSE(brake->pressed());
    }
}

}  // namespace
