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

}  // namespace
