// The desktop's key bindings through the SDL input router (with no window) and the input
// script: every key that holds a control holds it on a pointer of its own, so keys held together
// on different controls, or on one, each come up as they should, whoever pressed them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/InputScript.h"
#include "platform/input/KeyBindings.h"
#include "platform/sdl/InputRouter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "scenes/DesktopControls.h"
#include "support/EngineFixture.h"

namespace {

class KeyBindingsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        engine->Get<eng::KeyBindings>().Set(scenes::DesktopControls());
        router.SetSizes(1280, 720, 1280, 720);
        eng::SceneObject* canvas = world().CreateObject("canvas");
        canvas->AddComponent<eng::Canvas>();
        steer = Hold(canvas, "GameController.Btn_Turn_Down(-1)", "GameController.Btn_Turn_Down(0)", steerDowns, steerUps);
        brake = Hold(canvas, "GameController.StartSkiding(true)", "GameController.StartSkiding(false)", brakeDowns, brakeUps);
    }
    eng::Button* Hold(eng::SceneObject* canvas, const char* down, const char* up, int& downs, int& ups) {
        eng::SceneObject* o = world().CreateObject(down, canvas->transform());
        o->AddComponent<eng::RectTransform>();
        auto* b = o->AddComponent<eng::Button>();
        b->AddPointerDownListener(down, [&downs] { ++downs; });
        b->AddPointerUpListener(up, [&ups] { ++ups; });
        return b;
    }
    void Key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = k;
        router.Handle(*engine, e);
    }

    eng::sdl::InputRouter router;
    eng::Button* steer = nullptr;
    eng::Button* brake = nullptr;
    int steerDowns = 0, steerUps = 0, brakeDowns = 0, brakeUps = 0;
};

// Left arrow steers and Space brakes: held together, each lets go of its own control.
TEST_F(KeyBindingsTest, KeysHeldTogetherOnTwoControlsLetGoOfTheirOwn) {
    Key(SDLK_LEFT, true);
    Key(SDLK_SPACE, true);
    EXPECT_TRUE(steer->pressed());
    EXPECT_TRUE(brake->pressed());
    Key(SDLK_LEFT, false);
    EXPECT_EQ(steerUps, 1) << "the steering lets go with its key";
    EXPECT_FALSE(steer->pressed());
    EXPECT_TRUE(brake->pressed());
    Key(SDLK_SPACE, false);
    EXPECT_EQ(brakeUps, 1);
    EXPECT_EQ(steerDowns, 1);
    EXPECT_EQ(brakeDowns, 1);
}

// Space and S both brake: held together, the brake is pressed once and let go once, after the
// second key; hidden meanwhile (a pause), the keys' later releases change nothing.
TEST_F(KeyBindingsTest, TwoKeysOnOneControlPressItOnceAndLetGoOnce) {
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "paused between" : "held throughout");
        brakeDowns = brakeUps = 0;
        Key(SDLK_SPACE, true);
        Key(SDLK_s, true);
        EXPECT_EQ(brakeDowns, 1);
        if (pause) {
            brake->object()->SetActive(false);
            brake->object()->SetActive(true);
            EXPECT_EQ(brakeUps, 1);
        }
        Key(SDLK_SPACE, false);
        EXPECT_EQ(brakeUps, pause ? 1 : 0);
        Key(SDLK_s, false);
        EXPECT_EQ(brakeUps, 1);
        EXPECT_FALSE(brake->pressed());
    }
}

// A script's keys are the player's keys: `key Space down` holds the brake as Space does, and with
// the real S key on it too the brake is let go once, after the last of them.
TEST_F(KeyBindingsTest, AScriptsKeyWorksTheControlItIsBoundTo) {
    auto& script = engine->Get<eng::InputScript>();
    ASSERT_TRUE(script.LoadText("0 key Space down\n0.1 key Space up\n0.2 key LeftArrow down\n0.3 key LeftArrow up\n", "keys"));
    Frames(1);
    EXPECT_TRUE(brake->pressed());
    EXPECT_EQ(brakeDowns, 1);
    Key(SDLK_s, true);
    EXPECT_EQ(brakeDowns, 1) << "already held by the script's key";
    Frames(6);
    EXPECT_EQ(brakeUps, 0) << "S still holds it";
    Key(SDLK_s, false);
    EXPECT_EQ(brakeUps, 1);
    Frames(6);
    EXPECT_EQ(steerDowns, 1);
    Frames(6);
    EXPECT_EQ(steerUps, 1);
    EXPECT_FALSE(steer->pressed());
}

}  // namespace
