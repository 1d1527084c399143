#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class ControlsTest : public testing_support::EngineTest {
protected:
    ControlsTest() { ui().SetScreenSize({1920.f, 1080.f}); }
    EventSystem& ui() { return engine->Get<EventSystem>(); }

    SceneObject* MakeCanvas(const char* name, int order = 0) {
        SceneObject* c = world().CreateObject(name);
        c->AddComponent<Canvas>()->sortingOrder = order;
        return c;
    }
    // An element of `size` canvas units centred at `at` (from the screen centre).
    SceneObject* Element(SceneObject* parent, const char* name, Vec2 at, Vec2 size) {
        SceneObject* o = world().CreateObject(name, parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = at;
        rt->sizeDelta = size;
        return o;
    }
    Button* MakeButton(SceneObject* parent, const char* label, Vec2 at, Vec2 size = {200, 100}) {
        SceneObject* o = Element(parent, label, at, size);
        auto* b = o->AddComponent<Button>();
        b->AddListener(label, [this, l = std::string(label)] { clicks.push_back(l); });
        return b;
    }
    Vec2 Screen(Vec2 fromCentre) { return Vec2(960.f, 540.f) + fromCentre; }

    std::vector<std::string> clicks;
};

TEST_F(ControlsTest, CanvasScalesBetweenWidthAndHeightAndLaysOutAnchoredRects) {
    Canvas canvas;  // 1920×1080 reference, even match
    struct Case {
        Vec2 screen;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 1.f},
        {{1280, 720}, 2.f / 3.f},                           // 16:9: width and height agree
        {{1024, 768}, std::sqrt((1024.f / 1920.f) * (768.f / 1080.f))},  // 4:3: between the two
        {{3840, 2160}, 2.f},
    };
    for (const Case& c : cases) EXPECT_NEAR(canvas.ScaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x;
    canvas.matchWidthOrHeight = 1.f;
    EXPECT_NEAR(canvas.ScaleFactor({1024, 768}), 768.f / 1080.f, 1e-5f);
    canvas.matchWidthOrHeight = 0.f;
    EXPECT_NEAR(canvas.ScaleFactor({1024, 768}), 1024.f / 1920.f, 1e-5f);

    // A 200×100 element 300 units right of centre; a bar stretched along the bottom edge.
    SceneObject* root = MakeCanvas("canvas");
    auto* el = Element(root, "el", {300, 0}, {200, 100})->GetComponent<RectTransform>();
    auto* bar = Element(root, "bar", {0, 20}, {-40, 40})->GetComponent<RectTransform>();
    bar->anchorMin = {0, 0};
    bar->anchorMax = {1, 0};
    bar->pivot = {0.5f, 0};
    Vec4 r = el->ScreenRect({1280, 720});
    EXPECT_NEAR(r.x, 640 + (300 - 100) * 2.f / 3.f, 1e-3f);
    EXPECT_NEAR(r.y, 360 - 50 * 2.f / 3.f, 1e-3f);
    EXPECT_NEAR(r.z, 200 * 2.f / 3.f, 1e-3f);
    EXPECT_NEAR(r.w, 100 * 2.f / 3.f, 1e-3f);
    float s43 = root->GetComponent<Canvas>()->ScaleFactor({1024, 768});
    Vec4 b = bar->ScreenRect({1024, 768});
    EXPECT_NEAR(b.x, 20 * s43, 1e-3f);
    EXPECT_NEAR(b.z, 1024 - 40 * s43, 1e-3f);
    EXPECT_NEAR(b.y, 20 * s43, 1e-3f);
    EXPECT_NEAR(b.w, 40 * s43, 1e-3f);
    // A panel scaled to 0 keeps nothing on screen.
    el->object()->transform()->localScale = {0, 0, 1};
    EXPECT_EQ(el->ScreenRect({1280, 720}).z, 0.f);
}

TEST_F(ControlsTest, HitTestFindsTheTopmostActiveControlAndBlockersStopTouches) {
    SceneObject* menu = MakeCanvas("menu", 0);
    Button* back = MakeButton(menu, "Menu.Btn_Back", {0, 0}, {400, 400});
    Button* front = MakeButton(menu, "Menu.Btn_Front", {100, 0});  // later sibling: on top
    Vec2 both = Screen({100, 0});
    Vec2 backOnly = Screen({-150, 0});

    EXPECT_EQ(ui().HitTest(both), front);
    EXPECT_EQ(ui().HitTest(backOnly), back);
    EXPECT_EQ(ui().HitTest(Screen({800, 0})), nullptr);
    // A backdrop canvas made later but sorted below takes only what nothing else covers.
    SceneObject* backdropCanvas = MakeCanvas("background", -5);
    Element(backdropCanvas, "sky", {0, 0}, {1920, 1080})->AddComponent<Image>();
    EXPECT_EQ(ui().HitTest(both), front);
    EXPECT_EQ(ui().HitTest(Screen({800, 0})), nullptr);

    // A hidden parent takes its buttons out of the hit test.
    SceneObject* group = Element(menu, "group", {0, 0}, {1920, 1080});
    Button* inGroup = MakeButton(group, "Menu.Btn_Group", {-150, 0});
    EXPECT_EQ(ui().HitTest(backOnly), inGroup);
    group->SetActive(false);
    EXPECT_EQ(ui().HitTest(backOnly), back);
    // Nor does a button scaled to nothing, even at the very point it shrank to.
    Button* shrunk = MakeButton(menu, "Menu.Btn_Shrunk", {-150, 0});
    EXPECT_EQ(ui().HitTest(backOnly), shrunk);
    shrunk->object()->transform()->localScale = {0, 0, 1};
    EXPECT_EQ(ui().HitTest(backOnly), back);
    shrunk->object()->SetActive(false);

    // A popup canvas with a higher sorting order covers the menu with its backdrop: a touch on
    // the backdrop reaches nothing, one on its button reaches the button.
    SceneObject* popup = MakeCanvas("popup", 5);
    SceneObject* backdrop = Element(popup, "backdrop", {0, 0}, {1920, 1080});
    backdrop->AddComponent<Image>();
    Button* ok = MakeButton(backdrop, "Popup.Btn_Ok", {-150, 0});
    EXPECT_EQ(ui().HitTest(backOnly), ok);
    EXPECT_EQ(ui().HitTest(both), nullptr);
    backdrop->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui().HitTest(both), front);

    // A control that is not usable blocks what lies under it but is not hit itself.
    ok->interactable = false;
    EXPECT_EQ(ui().HitTest(backOnly), nullptr);
    popup->SetActive(false);
    front->interactable = false;
    EXPECT_EQ(ui().HitTest(both), nullptr);
    // A label on a button hits the button.
    Button* labelled = MakeButton(menu, "Menu.Btn_Labelled", {-600, 300});
    SceneObject* label = Element(labelled->object(), "label", {0, 0}, {200, 100});
    label->AddComponent<Text>()->SetText("Play");
    EXPECT_EQ(ui().HitTest(Screen({-600, 300})), labelled);
}

TEST_F(ControlsTest, ClickIsDownAndUpOnTheSameButtonAndHoldBindingsRunEitherWay) {
    SceneObject* menu = MakeCanvas("menu");
    Button* start = MakeButton(menu, "MainMenuGarage.Btn_Start", {0, 0});
    Button* right = MakeButton(menu, "GameController.Btn_Turn_Down(1)", {500, 0});
    right->onClick.clear();
    std::vector<int> steer;
    right->AddPointerDownListener("GameController.Btn_Turn_Down(1)", [&] { steer.push_back(1); });
    right->AddPointerUpListener("GameController.Btn_Turn_Down(0)", [&] { steer.push_back(0); });

    ui().PointerDown(Screen({0, 0}));
    EXPECT_TRUE(start->pressed());
    ui().PointerUp(Screen({0, 10}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"MainMenuGarage.Btn_Start"}));
    ui().PointerDown(Screen({0, 0}));
    ui().PointerUp(Screen({800, 400}));  // slid off before letting go
    EXPECT_EQ(clicks.size(), 1u);

    // Two fingers: steering held while the other finger taps start.
    ui().PointerDown(Screen({500, 0}), 1);
    ui().PointerDown(Screen({0, 0}), 0);
    ui().PointerUp(Screen({0, 0}), 0);
    EXPECT_EQ(steer, (std::vector<int>{1}));
    ui().PointerUp(Screen({900, 900}), 1);  // released away from the button: still released
    EXPECT_EQ(steer, (std::vector<int>{1, 0}));
    EXPECT_EQ(clicks.size(), 2u);

    // Hiding a held button lets go of it: its release runs, it is not clicked.
    ui().PointerDown(Screen({500, 0}), 1);
    right->object()->SetActive(false);
    EXPECT_EQ(ui().held(1), nullptr);
    EXPECT_EQ(steer, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(clicks.size(), 2u);
}

// A hold control whose release would be lost (its panel hidden over it, an advert covering the
// screen) is let go there and then: it runs its pointer-up bindings once, is not clicked, and the
// finger's later release, wherever it lands, changes nothing.
TEST_F(ControlsTest, AHeldControlThatCannotBeSeenIsReleasedOnce) {
    struct Case {
        const char* what;
        int ups;  // pointer-up bindings run by the loss of sight
    };
    const Case cases[] = {{"button hidden", 1}, {"panel hidden", 1}, {"advert over it", 1}, {"scene unloaded", 0}};
    for (const Case& c : cases) {
        SceneObject* canvas = MakeCanvas("game");
        SceneObject* panel = Element(canvas, "panel", {0, 0}, {1920, 1080});
        Button* brake = MakeButton(panel, "GameController.StartSkiding(true)", {500, 0});
        brake->onClick.clear();
        int downs = 0, ups = 0, taps = 0;
        brake->AddPointerDownListener("GameController.StartSkiding(true)", [&] { ++downs; });
        brake->AddPointerUpListener("GameController.StartSkiding(false)", [&] { ++ups; });
        brake->AddListener("tap", [&] { ++taps; });

        ui().PointerDown(Screen({500, 0}), 2);
        ASSERT_EQ(ui().held(2), brake) << c.what;
        const std::string what = c.what;
        if (what == "button hidden") brake->object()->SetActive(false);
        if (what == "panel hidden") panel->SetActive(false);
        if (what == "advert over it") ui().ReleaseAll();
        if (what == "scene unloaded") {
            world().Destroy(canvas);
            Frames(1);
        }
        EXPECT_EQ(ui().held(2), nullptr) << c.what;
        EXPECT_FALSE(what != "scene unloaded" && brake->pressed()) << c.what;
        EXPECT_EQ(downs, 1) << c.what;
        EXPECT_EQ(ups, c.ups) << c.what;
        ui().PointerUp(Screen({-700, -300}), 2);  // the finger comes up somewhere else later
        EXPECT_EQ(ups, c.ups) << c.what;
        EXPECT_EQ(taps, 0) << c.what;
        if (what != "scene unloaded") world().Destroy(canvas);
        Frames(1);
    }
}

// A button held by several pointers at once (two keys, two fingers, a finger and the script)
// runs its press for the first and its release after the last; however the holds end, the
// release runs once, and an up from a pointer that no longer holds it does nothing.
TEST_F(ControlsTest, AButtonHeldByTwoPointersIsPressedAndReleasedOnce) {
    struct Case {
        const char* how;  // how the holds end
        bool touch;       // the first pointer is a finger on the screen, not a key
    };
    const Case cases[] = {{"both come up", false}, {"both come up", true},   {"hidden, then up", false},
                          {"hidden, then up", true}, {"advert, then up", false}, {"one pointer moves on", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.how << (c.touch ? ", a finger first" : ", a key first"));
        SceneObject* canvas = MakeCanvas("game");
        Button* brake = MakeButton(canvas, "GameController.StartSkiding(true)", {500, 0});
        Button* other = MakeButton(canvas, "GameController.Btn_Turn_Down(1)", {-500, 0});
        brake->onClick.clear();
        int downs = 0, ups = 0;
        brake->AddPointerDownListener("GameController.StartSkiding(true)", [&] { ++downs; });
        brake->AddPointerUpListener("GameController.StartSkiding(false)", [&] { ++ups; });

        if (c.touch) ui().PointerDown(Screen({500, 0}), 1);
        else ui().ControlDown(*brake, 5);
        ui().ControlDown(*brake);  // the script's own pointer
        EXPECT_EQ(downs, 1);
        EXPECT_TRUE(brake->pressed());
        const std::string how = c.how;
        auto firstUp = [&] {
            if (c.touch) ui().PointerUp(Screen({500, 0}), 1);
            else ui().ControlUp(*brake, 5);
        };
        if (how == "both come up") {
            firstUp();
            EXPECT_EQ(ups, 0) << "still held by the other";
            EXPECT_TRUE(brake->pressed());
        } else if (how == "hidden, then up") {
            brake->object()->SetActive(false);
            brake->object()->SetActive(true);
            firstUp();
        } else if (how == "advert, then up") {
            ui().ReleaseAll();
            firstUp();
        } else {
            ui().ControlDown(*other, 5);  // the key's pointer is taken by another control
            EXPECT_EQ(ups, 0);
            ui().ControlUp(*other, 5);
        }
        ui().ControlUp(*brake);
        EXPECT_EQ(ups, 1);
        EXPECT_FALSE(brake->pressed());
        ui().ControlUp(*brake);  // a late or repeated up
        ui().ControlUp(*brake, 5);
        EXPECT_EQ(ups, 1);
        EXPECT_EQ(downs, 1);
        world().Destroy(canvas);
        Frames(1);
    }
}

TEST_F(ControlsTest, FindByBindingLabelHonoursTheUsableFlag) {
    SceneObject* menu = MakeCanvas("menu");
    Button* para = MakeButton(menu, "GameController.Btn_Parachute", {0, 0});
    Button* screen = MakeButton(menu, "MainMenuGarage.ChangeScreen(setting)", {300, 0});
    EXPECT_EQ(ui().FindButton("MainMenuGarage.ChangeScreen(setting)"), screen);
    EXPECT_EQ(ui().FindButton("MainMenuGarage.ChangeScreen(shop)"), nullptr);
    EXPECT_EQ(ui().FindButton("MainMenuGarage.ChangeScreen"), nullptr);

    para->interactable = false;
    EXPECT_EQ(ui().FindButton("GameController.Btn_Parachute"), nullptr);
    EXPECT_EQ(ui().FindButton("GameController.Btn_Parachute", true), para);
    para->Click();
    EXPECT_TRUE(clicks.empty());
    para->interactable = true;
    para->Click();
    EXPECT_EQ(clicks, (std::vector<std::string>{"GameController.Btn_Parachute"}));

    // A handler that rebinds its own button acts once; the new binding serves the next press.
    Button* unlock = MakeButton(menu, "MainMenuGarage.BtnUnlockCar", {-300, 0});
    unlock->RemoveAllListeners();
    int first = 0, second = 0;
    unlock->AddListener("MainMenuGarage.BtnUnlockCar", [&] {
        ++first;
        unlock->RemoveAllListeners();
        unlock->AddListener("MainMenuGarage.BtnUnlockCar", [&] { ++second; });
    });
    unlock->Click();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    unlock->Click();
    EXPECT_EQ(second, 1);

    std::vector<Behaviour*> all;
    ui().Controls(all);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.front(), unlock);  // made last, on top
}

TEST_F(ControlsTest, SliderClampsSnapsAndNotifiesOnlyOnChange) {
    SceneObject* menu = MakeCanvas("menu");
    SceneObject* o = Element(menu, "quality", {0, 0}, {400, 40});
    auto* s = o->AddComponent<Slider>();
    s->minValue = 0;
    s->maxValue = 2;
    s->wholeNumbers = true;
    int notes = 0;
    s->AddListener("MainMenuGarage.Slider_Volume(3)", [&] { ++notes; });

    struct Step {
        float set;
        float value;
        int notes;
    };
    const Step steps[] = {
        {0.f, 0.f, 0},    // unchanged: no note
        {1.4f, 1.f, 1},   // rounds down
        {1.2f, 1.f, 1},   // rounds to the same value: no note
        {1.5f, 2.f, 2},   // halves round up
        {7.f, 2.f, 2},    // clamped to the same value
        {-3.f, 0.f, 3},
    };
    for (const Step& st : steps) {
        s->SetValue(st.set);
        EXPECT_EQ(s->value(), st.value) << st.set;
        EXPECT_EQ(notes, st.notes) << st.set;
    }
    s->SetValueWithoutNotify(2.f);
    EXPECT_EQ(s->value(), 2.f);
    EXPECT_EQ(notes, 3);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1.f);

    // Dragging: the value follows the pointer along the track.
    ui().PointerDown(Screen({-200, 0}));
    EXPECT_EQ(s->value(), 0.f);
    ui().PointerMove(Screen({30, 0}));  // just past the middle
    EXPECT_EQ(s->value(), 1.f);
    ui().PointerMove(Screen({900, 300}));  // far right, off the track
    ui().PointerUp(Screen({900, 300}));
    EXPECT_EQ(s->value(), 2.f);
    EXPECT_EQ(notes, 6);
    EXPECT_EQ(ui().FindSlider("MainMenuGarage.Slider_Volume(3)"), s);

    Slider volume;  // a continuous slider keeps fractions
    volume.SetValue(0.35f);
    EXPECT_FLOAT_EQ(volume.value(), 0.35f);
}

TEST(ImageTest, FillIsClampedToZeroToOne) {
    Image img;
    const float cases[][2] = {{0.5f, 0.5f}, {-1.f, 0.f}, {1.5f, 1.f}, {NAN, 0.f}};
    for (auto& c : cases) {
        img.SetFill(c[0]);
        EXPECT_EQ(img.fillAmount, c[1]) << c[0];
    }
}

}  // namespace
