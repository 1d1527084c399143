// The panels of the garage scene and their bindings: the top bar (gem and fuel counters), the
// main menu (category tabs, car buttons, test-drive buttons, stat bars, start, steady button),
// and the popups: privacy, quit, settings, fuel, daily reward, shop, power-ups and the unlock
// offer. Layout in canvas units (1920 x 1080): everything is anchored to the screen edge it sits
// by, and the middle of the screen is left to the turntable, so the layout holds from 4:3 to
// wide phones.
#include <algorithm>
#include <cassert>
#include <cctype>
#include <functional>
#include <string>

#include "content/Pictures.h"
#include "garage/MainMenuGarage.h"
#include "platform/anim/Animator.h"
#include "profile/Numbers.h"
#include "scenes/CarRowSwitch.h"
#include "scenes/GarageScene.h"
#include "scenes/GarageSceneSettings.h"
#include "scenes/SliderHandle.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {

namespace gs = garage_settings;
using eng::Color;
using eng::Vec2;
using ui::Rect;

using namespace ui::palette;
constexpr Color kButton{0.18f, 0.22f, 0.34f, 1.f};
// Black at 0.55 alpha, used for the lock icon and the video lock alike, so the car picture still
// shows through.
constexpr Color kLock{0.f, 0.f, 0.f, 0.55f};

using namespace ui::anchor;

constexpr int kFuelPips = 10;
// The shop's top row: the refill and the power-ups, at most this far apart, inside its card.
constexpr float kShopRowWidth = 1200.f;
constexpr float kShopColumnPitch = 400.f;
constexpr float kShopColumnGap = 40.f;
// Bounds the test-drive loop and sizes the table of picture fields in BuildCarRows. That table
// names twelve fields, so a change here needs the same change there.
constexpr int kTestDriveCars = 12;

// Makes the argument part of a binding label: Arg(3) gives (3), so the tab of category 3 is
// labelled MainMenuGarage.Btn_CarCatagorySelection(3).
std::string Arg(int v) { return "(" + std::to_string(v) + ")"; }

// The screen names are the garage's tables' literals, so the view outlives the button.
void BindScreen(eng::Button* b, MainMenuGarage& g, std::string_view screen) {
    assert(MainMenuGarage::IsScreen(screen) && "a garage button opens a screen the garage does not have");
    ui::Bind(b, "MainMenuGarage.ChangeScreen(" + std::string(screen) + ")", [&g, screen] { g.ChangeScreen(screen); });
}

eng::Button* TextButton(eng::World& w, eng::SceneObject* parent, const char* name, const Rect& r, std::string_view label,
                        Color color = kButton, float fontSize = 40.f) {
    return ui::ButtonWithLabel(w, parent, name, r, &content::Art().button, color, label, fontSize);
}

// A full-screen shade that keeps taps off what lies under it.
eng::SceneObject* FullPanel(eng::World& w, eng::SceneObject* canvas, const char* name) {
    eng::Image* bg = ui::Picture(w, canvas, name, Rect::Fill(), &content::Art().white, kShade);
    bg->raycastTarget = true;
    // The panel is returned active. The builders that use it give the pointer to the garage and
    // leave the visibility as it is.
    return bg->object();
}

// Child 0 of a popup: the card behind its content, with a title; `compact` its size on a small
// phone, when it differs.
void Card(eng::World& w, eng::SceneObject* panel, const char* title, Vec2 size, Vec2 compact = {0.f, 0.f}) {
    eng::SceneObject* card = ui::Picture(w, panel, "Card", Rect::At(kCentre, {0.f, 0.f}, size), &content::Art().panel, kPanel)->object();
    eng::Text* heading = ui::Label(w, card, "Title", Rect::At(kTop, {0.f, -64.f}, {size.x - 60.f, 80.f}), title, 60.f, kAccent, true);
    if (compact.x > 0.f) {
        ui::Compact(card, Rect::At(kCentre, {0.f, 0.f}, compact));
        ui::Compact(heading, Rect::At(kTop, {0.f, -64.f}, {compact.x - 60.f, 80.f}));
    }
}

// ---- Top bar ------------------------------------------------------------------------------------

void BuildTopBar(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* gems = ui::Picture(w, canvas, "GemCounter", Rect::At(kTopLeft, {200.f, -64.f}, {320.f, 96.f}), &art.panel, kShade)->object();
    // A small phone's top row holds the counters and the four screen buttons side by side, so
    // each is narrower there.
    ui::Compact(gems, Rect::At(kTopLeft, {116.f, -64.f}, {200.f, 96.f}));
    ui::Compact(ui::Picture(w, gems, "Icon", Rect::At(kLeft, {56.f, 0.f}, {64.f, 64.f}), &art.gem),
                Rect::At(kLeft, {44.f, 0.f}, {56.f, 56.f}));
    g.txtGemCounter = ui::Label(w, gems, "Count", Rect::At({0.6f, 0.5f}, {0.f, 0.f}, {200.f, 70.f}), "0", 48.f,
                                Color::White(), true);
    ui::Compact(g.txtGemCounter, Rect::At(kLeft, {136.f, 0.f}, {120.f, 70.f}));

    // Fuel: a pip per unit up to ten, and the count in figures (a tank can hold more than ten).
    eng::SceneObject* fuel = ui::Picture(w, canvas, "FuelGauge", Rect::At(kTopLeft, {640.f, -64.f}, {520.f, 96.f}), &art.panel, kShade)->object();
    ui::Compact(fuel, Rect::At(kTopLeft, {447.f, -64.f}, {430.f, 96.f}));
    ui::Label(w, fuel, "Caption", Rect::At(kLeft, {52.f, 0.f}, {90.f, 60.f}), "FUEL", 28.f, kAccent, true);
    eng::SceneObject* pips = ui::Group(w, fuel, "FuelCounter", Rect::At({0.5f, 0.5f}, {0.f, 0.f}, {300.f, 56.f}));
    ui::Compact(pips, Rect::At({0.f, 0.5f}, {220.f, 0.f}, {240.f, 56.f}));
    for (int i = 0; i < kFuelPips; ++i)
        ui::Compact(ui::Picture(w, pips, "Pip" + std::to_string(i), Rect::At({0.f, 0.5f}, {15.f + 30.f * i, 0.f}, {22.f, 52.f}),
                                &art.white, kGood),
                    Rect::At({0.f, 0.5f}, {12.f + 24.f * i, 0.f}, {18.f, 52.f}));
    g.fuelCounter = pips;
    g.fuelCountText = ui::Label(w, fuel, "Count", Rect::At({1.f, 0.5f}, {-52.f, 0.f}, {90.f, 60.f}), "0", 40.f, Color::White(), true);
    ui::Compact(g.fuelCountText, Rect::At({1.f, 0.5f}, {-44.f, 0.f}, {80.f, 60.f}));
}

// ---- Main menu ----------------------------------------------------------------------------------

// A car button: child 0 its picture, child 1 the lock icon, child 2 the price tag (price label
// as the tag's child 0).
eng::Button* CarButton(eng::World& w, eng::SceneObject* parent, const std::string& name, const Rect& r, eng::Image** picture,
                       eng::Text** price, const Rect& compact) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* obj = ui::Group(w, parent, name, r);
    obj->AddComponent<eng::Image>()->sprite = &art.button;
    obj->GetComponent<eng::Image>()->color = kButton;
    auto* button = obj->AddComponent<eng::Button>();
    ui::Compact(obj, compact);
    *picture = ui::Picture(w, obj, "Picture", Rect::At(kCentre, {0.f, 6.f}, {r.size.x - 30.f, r.size.y - 40.f}), nullptr);
    ui::Compact(*picture, Rect::At(kCentre, {0.f, 6.f}, {compact.size.x - 24.f, compact.size.y - 36.f}));
    if (price) {
        eng::SceneObject* lock = ui::Picture(w, obj, "LockIcon", Rect::Fill(), &art.white, kLock)->object();
        ui::Compact(ui::Label(w, lock, "Label", Rect::At(kTop, {0.f, -30.f}, {200.f, 40.f}), "LOCKED", 30.f, Color::White(), true),
                    Rect::At(kTop, {0.f, -22.f}, {compact.size.x - 10.f, 36.f}));
        eng::SceneObject* tag = ui::Picture(w, obj, "PriceTag", Rect::At(kBottom, {0.f, 22.f}, {170.f, 44.f}), &art.panel, kAccent)->object();
        ui::Compact(tag, Rect::At(kBottom, {0.f, 20.f}, {compact.size.x - 30.f, 40.f}));
        *price = ui::Label(w, tag, "Price", Rect::Fill(), "0", 32.f, Color::Black(), true);
    }
    return button;
}

// The category tabs (0..4) down the left side.
void BuildTabs(eng::World& w, eng::SceneObject* menu, MainMenuGarage& g) {
    for (int c = 0; c < static_cast<int>(gs::kCategoryTabs.size()); ++c) {
        eng::Button* tab = TextButton(w, menu, ("Tab" + std::to_string(c)).c_str(),
                                      Rect::At(kTopLeft, {150.f, -210.f - 112.f * c}, {250.f, 96.f}), gs::kCategoryTabs[c],
                                      Color::White(), 34.f);
        // A small phone: a column down the left edge from under the top bar.
        ui::Compact(tab, Rect::At(kTopLeft, {126.f, -176.f - 112.f * c}, {220.f, 96.f}));
        if (eng::SceneObject* label = tab->object()->child(0)) label->GetComponent<eng::Text>()->color = Color::Black();
        ui::Bind(tab, "MainMenuGarage.Btn_CarCatagorySelection" + Arg(c), [&g, c] { g.Btn_CarCatagorySelection(c); });
        g.catBtns.push_back(tab);
    }
}

void BuildCarRows(eng::World& w, eng::SceneObject* menu, MainMenuGarage& g, eng::SceneObject** carRowOut,
                  eng::SceneObject** testRowOut) {
    eng::SceneObject* carRow = ui::Group(w, menu, "CarRow", Rect::At(kBottom, {0.f, 115.f}, {1140.f, 170.f}));
    // A small phone: along the bottom, right of the tabs.
    ui::Compact(carRow, {{0.f, 0.f}, {0.f, 0.f}, {636.f, 76.f}, {768.f, 120.f}, {0.5f, 0.5f}});
    eng::Button** buttons[4] = {&g.c1Button, &g.c2Button, &g.c3Button, &g.c4Button};
    eng::Image** pictures[4] = {&g.car1, &g.car2, &g.car3, &g.car4};
    eng::Text** prices[4] = {&g.c1Price_txt, &g.c2Price_txt, &g.c3Price_txt, &g.c4Price_txt};
    for (int i = 0; i < 4; ++i) {
        eng::Button* b = CarButton(w, carRow, "CarButton" + std::to_string(i),
                                   Rect::At({0.5f, 0.5f}, {-427.5f + 285.f * i, 0.f}, {265.f, 160.f}), pictures[i], prices[i],
                                   Rect::At(kCentre, {-294.f + 196.f * i, 0.f}, {180.f, 120.f}));
        ui::Bind(b, "MainMenuGarage.Btn_CarIDSelection" + Arg(i), [&g, i] { g.Btn_CarIDSelection(i); });
        *buttons[i] = b;
    }

    // Test drive: two rows of six, each with its video-lock overlay (hidden until "let's try").
    eng::SceneObject* testRow = ui::Group(w, menu, "TestDriveRow", Rect::At(kBottom, {0.f, 160.f}, {1200.f, 260.f}));
    ui::Compact(testRow, {{0.f, 0.f}, {0.f, 0.f}, {640.f, 120.f}, {776.f, 208.f}, {0.5f, 0.5f}});
    eng::Image** td[kTestDriveCars] = {&g.tdCar1, &g.tdCar2, &g.tdCar3, &g.tdCar4, &g.tdCar5, &g.tdCar6,
                                       &g.tdCar7, &g.tdCar8, &g.tdCar9, &g.tdCar10, &g.tdCar11, &g.tdCar12};
    for (int i = 0; i < kTestDriveCars; ++i) {
        const float x = -500.f + 200.f * (i % 6);
        const float y = i < 6 ? 62.f : -62.f;
        eng::Button* b = CarButton(w, testRow, "TestDriveButton" + std::to_string(i), Rect::At(kCentre, {x, y}, {186.f, 112.f}),
                                   td[i], nullptr,
                                   Rect::At(kCentre, {-330.f + 132.f * (i % 6), i < 6 ? 56.f : -56.f}, {116.f, 96.f}));
        ui::Bind(b, "MainMenuGarage.Btn_CarIDSelection" + Arg(i), [&g, i] { g.Btn_CarIDSelection(i); });
        eng::SceneObject* overlay = ui::Picture(w, b->object(), "VideoLock", Rect::Fill(), &content::Art().white, kLock)->object();
        ui::Label(w, overlay, "Label", Rect::Fill(), "AD", 36.f, kAccent, true);
        overlay->SetActive(false);
        g.vedioLock.push_back(overlay);
    }
    testRow->SetActive(false);
    *carRowOut = carRow;
    *testRowOut = testRow;
}

void BuildStatBars(eng::World& w, eng::SceneObject* menu, MainMenuGarage& g) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* stats = ui::Picture(w, menu, "CarStats", Rect::At(kRight, {-230.f, 150.f}, {400.f, 250.f}), &art.panel, kShade)->object();
    // A small phone: under the top bar, left of the START column.
    ui::Compact(stats, {{1.f, 1.f}, {1.f, 1.f}, {-252.f, -128.f}, {360.f, 240.f}, {1.f, 1.f}});
    const char* captions[3] = {"ARMOUR", "HEALTH", "SPEED"};
    eng::Image** bars[3] = {&g.armourBar, &g.healthBar, &g.SpeedBar};
    const Color colors[3] = {kBlue, kGood, kAccent};
    for (int k = 0; k < 3; ++k) {
        const float y = 70.f - 70.f * k;
        ui::Label(w, stats, captions[k], Rect::At(kCentre, {0.f, y + 22.f}, {340.f, 30.f}), captions[k], 24.f, Color::White(),
                  true, eng::TextAnchor::MiddleLeft);
        ui::Picture(w, stats, std::string(captions[k]) + "Back", Rect::At(kCentre, {0.f, y - 8.f}, {340.f, 22.f}), &art.white,
                    Color{0.f, 0.f, 0.f, 0.5f});
        *bars[k] = ui::FilledBar(w, stats, std::string(captions[k]) + "Bar", Rect::At(kCentre, {0.f, y - 8.f}, {340.f, 22.f}),
                                 &art.white, colors[k], 0.f);
    }
}

// The steady button: a toggle (child 2) that opens the two free-reward advert buttons
// (children 0 and 1).
void BuildSteadyButton(eng::World& w, eng::SceneObject* menu, MainMenuGarage& g) {
    eng::SceneObject* steady = ui::Group(w, menu, "SteadyButtonPanel", Rect::At(kBottomRight, {-120.f, 200.f}, {200.f, 336.f}));
    ui::Compact(steady, Rect::At(kTopRight, {-126.f, -430.f}, {220.f, 320.f}));
    steady->AddComponent<eng::Animator>()->controller = &ui::PowerUpToggleAnimator(2);
    eng::Button* fuel = TextButton(w, steady, "FreeFuelButton", Rect::At(kCentre, {0.f, 112.f}, {190.f, 96.f}), "FREE FUEL", kBlue, 28.f);
    ui::Compact(fuel, Rect::At(kCentre, {0.f, 112.f}, {220.f, 96.f}));
    ui::Bind(fuel, "MainMenuGarage.Btn_ShowRewardAd(" + std::string(gs::kAdvertFuel) + ")",
         [&g] { g.Btn_ShowRewardAd(gs::kAdvertFuel); });
    eng::Button* gems = TextButton(w, steady, "FreeGemsButton", Rect::At(kCentre, {0.f, 0.f}, {190.f, 96.f}), "FREE GEMS", kBlue, 28.f);
    ui::Compact(gems, Rect::At(kCentre, {0.f, 0.f}, {220.f, 96.f}));
    ui::Bind(gems, "MainMenuGarage.Btn_ShowRewardAd(" + std::string(gs::kAdvertGems) + ")",
         [&g] { g.Btn_ShowRewardAd(gs::kAdvertGems); });
    fuel->object()->SetActive(false);
    gems->object()->SetActive(false);
    g.advertButtons.push_back(fuel);
    g.advertButtons.push_back(gems);
    eng::Button* toggle = TextButton(w, steady, "SteadyToggle", Rect::At(kCentre, {0.f, -112.f}, {190.f, 96.f}), "BONUS", kAccent, 32.f);
    ui::Compact(toggle, Rect::At(kCentre, {0.f, -112.f}, {220.f, 96.f}));
    ui::Bind(toggle, "MainMenuGarage.Btn_Steady", [&g] { g.Btn_Steady(); });
    g.steadyButtonPanel = steady;
}

void BuildMainMenu(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* menu = ui::Group(w, canvas, "MainMenuPanel", Rect::Fill());
    g.mainMenuPanel = menu;

    // Screens along the top right.
    struct ScreenButton {
        const char* name;
        const char* label;
        const char* screen;
    };
    const ScreenButton screens[] = {{"SettingsButton", "SETTINGS", "setting"}, {"ShopButton", "SHOP", "shop"},
                                    {"RewardButton", "DAILY", "reward"}, {"QuitButton", "EXIT", "quit"}};
    for (int k = 0; k < 4; ++k) {
        eng::Button* b = TextButton(w, menu, screens[k].name, Rect::At(kTopRight, {-100.f - 175.f * k, -64.f}, {160.f, 100.f}),
                                    screens[k].label, kButton, 22.f);
        ui::Compact(b, Rect::At(kTopRight, {-85.f - 150.f * k, -64.f}, {134.f, 100.f}));
        BindScreen(b, g, screens[k].screen);
    }

    eng::SceneObject* carRow = nullptr;
    eng::SceneObject* testRow = nullptr;
    BuildCarRows(w, menu, g, &carRow, &testRow);
    BuildTabs(w, menu, g);
    // The test-drive category swaps the four car buttons for the twelve test-drive buttons.
    auto* rows = menu->AddComponent<CarRowSwitch>();
    rows->carRow = carRow;
    rows->testDriveRow = testRow;
    rows->testDriveCategory = gs::kTestDriveCategory;
    BuildStatBars(w, menu, g);
    BuildSteadyButton(w, menu, g);
    // Under the top bar, between the tabs and the car's stats, over the turntable only; on a
    // small phone between the tabs and the stats. The popups leave no such strip: notices wait.
    ui::Compact(ui::NoticeSlot(w, menu, 130.f, {1000.f, 420.f}), {{0.f, 1.f}, {0.f, 1.f}, {252.f, -128.f}, {400.f, 240.f}, {0.f, 1.f}});

    eng::Button* start = TextButton(w, menu, "StartButton", Rect::At(kRight, {-230.f, -30.f}, {340.f, 120.f}), "START", kGood, 56.f);
    ui::Compact(start, Rect::At(kTopRight, {-126.f, -192.f}, {220.f, 120.f}));
    ui::Bind(start, "MainMenuGarage.Btn_Start", [&g] { g.Btn_Start(); });
    // Beside the test drive: "let's try" shows the video locks; the second start button stays
    // hidden until an advert grants it.
    eng::Button* tryIt = TextButton(w, testRow, "LetsTryButton", Rect::At({1.f, 0.5f}, {-40.f, 190.f}, {200.f, 96.f}), "LET'S TRY",
                                    kBlue, 26.f);
    ui::Compact(tryIt, Rect::At({1.f, 1.f}, {-100.f, 66.f}, {200.f, 96.f}));
    ui::Bind(tryIt, "MainMenuGarage.Lets_TryBtn", [&g] { g.Lets_TryBtn(); });
    eng::Button* start2 = TextButton(w, testRow, "TestDriveStart", Rect::At({0.f, 0.5f}, {40.f, 190.f}, {200.f, 96.f}), "DRIVE",
                                     kGood, 30.f);
    ui::Compact(start2, Rect::At({0.f, 1.f}, {100.f, 66.f}, {200.f, 96.f}));
    ui::Bind(start2, "MainMenuGarage.Btn_Start", [&g] { g.Btn_Start(); });
    start2->object()->SetActive(false);
    g.start_Btn = start2->object();
}

// ---- Popups ---------------------------------------------------------------------------------------

void BuildPrivacyPopup(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* panel = FullPanel(w, canvas, "PrivacyPolicyPopup");
    Card(w, panel, "Your privacy", {1100.f, 640.f});
    ui::Label(w, panel, "Body", Rect::At(kCentre, {0.f, 40.f}, {960.f, 260.f}),
              "Overtake keeps your progress on this device.\nPlease read our privacy policy and terms,\nthen accept to start "
              "playing.",
              36.f);
    // The index picks the label and the colour and is also the argument of BtnAcceptPrivacy: 0 for
    // the policy, 1 for the terms, 2 for accepting. Reordering the labels would change what each
    // button asks for.
    const char* labels[3] = {"PRIVACY POLICY", "TERMS", "ACCEPT"};
    const Color colors[3] = {kButton, kButton, kGood};
    for (int i = 0; i < 3; ++i) {
        eng::Button* b = TextButton(w, panel, labels[i], Rect::At(kCentre, {-340.f + 340.f * i, -200.f}, {310.f, 100.f}), labels[i],
                                    colors[i], 32.f);
        ui::Bind(b, "MainMenuGarage.BtnAcceptPrivacy" + Arg(i), [&g, i] { g.BtnAcceptPrivacy(i); });
    }
    g.privacyPolicyPopup = panel;
}

// Child 0 the card, child 1 the content (title, message label), then the two buttons.
void BuildQuitPanel(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* panel = FullPanel(w, canvas, "QuitPanel");
    // The card's own title is left empty, because the title shown belongs to the content group,
    // where it must come before the message.
    Card(w, panel, "", {900.f, 560.f});
    eng::SceneObject* content = ui::Group(w, panel, "Content", Rect::Fill());
    ui::Label(w, content, "Title", Rect::At(kCentre, {0.f, 200.f}, {800.f, 80.f}), "QUIT GAME?", 60.f, kAccent, true);
    // The garage is given the panel but no pointer to this label, so its place as child 1 of the
    // content has to stay as it is.
    ui::Label(w, content, "Message", Rect::At(kCentre, {0.f, 40.f}, {800.f, 200.f}), "", 40.f);
    eng::Button* yes = TextButton(w, panel, "YesButton", Rect::At(kCentre, {-180.f, -180.f}, {300.f, 100.f}), "YES", kRed);
    ui::Bind(yes, "MainMenuGarage.Btn_Quit(true)", [&g] { g.Btn_Quit(true); });
    eng::Button* no = TextButton(w, panel, "NoButton", Rect::At(kCentre, {180.f, -180.f}, {300.f, 100.f}), "NO", kGood);
    ui::Bind(no, "MainMenuGarage.Btn_Quit(false)", [&g] { g.Btn_Quit(false); });
    g.quitPanel = panel;
}

// A settings slider: child 0 the track (its child 0 the fill), child 1 the handle's slide area
// → child 0 the handle → child 0 its label.
// The slider's strip is a thumb tall; its track is drawn thin inside it.
eng::Slider* SettingSlider(eng::World& w, eng::SceneObject* parent, const char* name, float y, float compactY, const char* caption,
                           float max, bool whole, MainMenuGarage& g, int id) {
    const content::Pictures& art = content::Art();
    ui::Compact(ui::Label(w, parent, std::string(name) + "Caption", Rect::At(kCentre, {-330.f, y}, {300.f, 60.f}), caption, 38.f,
                          Color::White(), true, eng::TextAnchor::MiddleLeft),
                Rect::At(kCentre, {-330.f, compactY}, {300.f, 60.f}));
    eng::SceneObject* obj = ui::Group(w, parent, name, Rect::At(kCentre, {150.f, y}, {520.f, 96.f}));
    ui::Compact(obj, Rect::At(kCentre, {150.f, compactY}, {520.f, 96.f}));
    auto* slider = obj->AddComponent<eng::Slider>();
    slider->minValue = 0.f;
    slider->maxValue = max;
    slider->wholeNumbers = whole;
    eng::SceneObject* track = ui::Picture(w, obj, "Track", Rect::At(kCentre, {0.f, 0.f}, {520.f, 18.f}), &art.white,
                                          Color{0.f, 0.f, 0.f, 0.6f})->object();
    ui::FilledBar(w, track, "Fill", Rect::Fill(), &art.white, kAccent, 0.f);
    eng::SceneObject* area = ui::Group(w, obj, "HandleSlideArea", Rect::Fill());
    eng::SceneObject* handle = ui::Picture(w, area, "Handle", {{0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.f}, {120.f, 64.f}, {0.5f, 0.5f}},
                                           &art.button, Color::White())->object();
    ui::Label(w, handle, "Label", Rect::Fill(), "", 28.f, Color::Black(), true);
    obj->AddComponent<SliderHandle>();
    slider->AddListener("MainMenuGarage.Slider_Volume" + Arg(id), [&g, id] { g.Slider_Volume(id); });
    return slider;
}

void BuildSettingPanel(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* panel = FullPanel(w, canvas, "SettingPanel");
    Card(w, panel, "SETTINGS", {1100.f, 760.f}, {1100.f, 700.f});
    g.volumeSlider = SettingSlider(w, panel, "VolumeSlider", 170.f, 184.f, "VOLUME", 1.f, false, g, 0);
    g.vibrationSlider = SettingSlider(w, panel, "VibrationSlider", 60.f, 72.f, "VIBRATION", 1.f, true, g, 1);
    g.controlsSlider = SettingSlider(w, panel, "ControlsSlider", -50.f, -40.f, "STEERING", 1.f, true, g, 2);
    g.qualitySlider = SettingSlider(w, panel, "QualitySlider", -160.f, -152.f, "QUALITY", 2.f, true, g, 3);
    eng::Button* save = TextButton(w, panel, "SaveButton", Rect::At(kCentre, {0.f, -290.f}, {320.f, 100.f}), "SAVE", kGood);
    ui::Compact(save, Rect::At(kCentre, {0.f, -272.f}, {320.f, 96.f}));
    ui::Bind(save, "MainMenuGarage.Btn_SaveSettings", [&g] { g.Btn_SaveSettings(); });
    g.settingPanel = panel;
}

void BuildFuelPopup(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* panel = FullPanel(w, canvas, "FuelPopup");
    Card(w, panel, "OUT OF FUEL", {1000.f, 600.f});
    ui::Label(w, panel, "Body", Rect::At(kCentre, {0.f, 60.f}, {900.f, 160.f}), "A run needs two units of fuel.\nFill the tank to drive on!",
              38.f);
    eng::Button* buy = TextButton(w, panel, "BuyFuelButton", Rect::At(kCentre, {-240.f, -130.f}, {420.f, 100.f}), "FILL UP: 100 GEMS",
                                  kGood, 32.f);
    ui::Bind(buy, "MainMenuGarage.Btn_BuyFuel(true)", [&g] { g.Btn_BuyFuel(true); });
    g.refillButtons.push_back(buy);
    const Rect videoRect = Rect::At(kCentre, {240.f, -130.f}, {420.f, 100.f});
    eng::Button* video = TextButton(w, panel, "FuelVideoButton", videoRect, "WATCH A VIDEO", kBlue, 32.f);
    ui::Bind(video, "MainMenuGarage.Btn_ShowRewardAd(" + std::string(gs::kAdvertFuel) + ")",
         [&g] { g.Btn_ShowRewardAd(gs::kAdvertFuel); });
    g.advertButtons.push_back(video);
    // A build without adverts has no video to watch: the stranded player's daily tank takes
    // the video button's place while it is due.
    eng::Button* freeTank = TextButton(w, panel, "FreeTankButton", videoRect, "FREE TANK TODAY", kGood, 32.f);
    ui::Bind(freeTank, "MainMenuGarage.Btn_FreeTank", [&g] { g.Btn_FreeTank(); });
    freeTank->object()->SetActive(false);
    g.freeTankButton = freeTank->object();
    eng::Button* close = TextButton(w, panel, "CloseButton", Rect::At(kCentre, {0.f, -248.f}, {260.f, 96.f}), "LATER", kButton, 30.f);
    ui::Bind(close, "MainMenuGarage.Btn_BuyFuel(false)", [&g] { g.Btn_BuyFuel(false); });
    g.fuelPopup = panel;
}

void BuildDailyRewardPanel(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* panel = FullPanel(w, canvas, "DailyRewardPanel");
    Card(w, panel, "DAILY REWARDS", {1500.f, 700.f}, {1260.f, 700.f});
    const char* gifts[7] = {"100 gems\nfull tank", "100 gems\nfull tank", "200 gems\nfull tank", "500 gems\nfull tank",
                            "100 gems\nfull tank", "1,000 gems\n30 fuel", "5,000 gems\n50 fuel"};
    for (int d = 0; d < 7; ++d) {
        eng::Button* b = TextButton(w, panel, ("Day" + std::to_string(d + 1)).c_str(),
                                    Rect::At(kCentre, {-600.f + 200.f * d, 20.f}, {180.f, 260.f}), "", d == 6 ? kAccent : kButton);
        // A small phone: the week still in one row, each day a little narrower.
        ui::Compact(b, Rect::At(kCentre, {-540.f + 180.f * d, 20.f}, {164.f, 260.f}));
        ui::Label(w, b->object(), "Day", Rect::At(kTop, {0.f, -40.f}, {170.f, 50.f}), "DAY " + std::to_string(d + 1), 34.f,
                  Color::White(), true);
        ui::Label(w, b->object(), "Gift", Rect::At(kCentre, {0.f, -10.f}, {170.f, 100.f}), gifts[d], 26.f);
        g.dayStatusLabels.push_back(
            ui::Label(w, b->object(), "Status", Rect::At(kBottom, {0.f, 34.f}, {170.f, 40.f}), "", 22.f, kAccent, true));
        ui::Bind(b, "MainMenuGarage.Btn_DailyReward" + Arg(d), [&g, d] { g.Btn_DailyReward(d); });
        g.dayButtons.push_back(b);
    }
    eng::Button* back = TextButton(w, panel, "BackButton", Rect::At(kCentre, {0.f, -262.f}, {300.f, 96.f}), "BACK");
    BindScreen(back, g, "main");
    g.dailyRewardPanel = panel;
}

void BuildShopPanel(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    eng::SceneObject* panel = FullPanel(w, canvas, "ShopPanel");
    Card(w, panel, "SHOP", {1300.f, 720.f}, {1260.f, 700.f});
    // The refill and then the power-ups, one column each across the card, each power-up
    // opening its own screen. The columns narrow as power-ups are added, never past the card.
    const int columns = 1 + kPowerUpCount;
    const float pitch = std::min(kShopColumnPitch, kShopRowWidth / static_cast<float>(columns));
    auto column = [&](int k) {
        const float x = pitch * (static_cast<float>(k) - static_cast<float>(columns - 1) * 0.5f);
        return Rect::At(kCentre, {x, 60.f}, {pitch - kShopColumnGap, 220.f});
    };
    eng::Button* fuel = TextButton(w, panel, "RefillButton", column(0), "FULL TANK\n100 GEMS", kButton, 36.f);
    ui::Bind(fuel, "MainMenuGarage.Btn_BuyFuel(true)", [&g] { g.Btn_BuyFuel(true); });
    g.refillButtons.push_back(fuel);
    for (int id = 0; id < kPowerUpCount; ++id) {
        const PowerUp& row = kPowerUps[id];
        std::string caption(row.name);
        for (char& c : caption) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        caption += "\n" + numtext::Grouped(row.price) + " GEMS";
        eng::Button* b = TextButton(w, panel, (std::string(row.name) + "Button").c_str(), column(1 + id), caption, kButton, 36.f);
        BindScreen(b, g, row.screen);
    }
    eng::Button* gems = TextButton(w, panel, "FreeGemsButton", Rect::At(kCentre, {-200.f, -160.f}, {360.f, 96.f}), "FREE GEMS: VIDEO",
                                   kBlue, 30.f);
    ui::Bind(gems, "MainMenuGarage.Btn_ShowRewardAd(" + std::string(gs::kAdvertGems) + ")",
         [&g] { g.Btn_ShowRewardAd(gs::kAdvertGems); });
    eng::Button* skip = TextButton(w, panel, "SkipableAdButton", Rect::At(kCentre, {200.f, -160.f}, {360.f, 96.f}),
                                   "SHORT VIDEO", kBlue, 30.f);
    ui::Bind(skip, "MainMenuGarage.Btn_ShowSkipableAds", [&g] { g.Btn_ShowSkipableAds(); });
    g.advertButtons.push_back(gems);
    eng::Button* back = TextButton(w, panel, "BackButton", Rect::At(kCentre, {0.f, -280.f}, {300.f, 96.f}), "BACK");
    BindScreen(back, g, "main");
    g.shopPanel = panel;
}

// The power-up screen holds both info boxes; each box's child 0 is its text.
void BuildPowerUpPanel(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* panel = FullPanel(w, canvas, "PowerUpPanel");
    Card(w, panel, "POWER-UPS", {1200.f, 700.f});
    for (int id = 0; id < kPowerUpCount; ++id) {
        const PowerUp& row = kPowerUps[id];
        eng::SceneObject* box = ui::Group(w, panel, (std::string(row.name) + "Info").c_str(), Rect::At(kCentre, {0.f, 0.f}, {1100.f, 560.f}));
        ui::Label(w, box, "Info", Rect::At(kCentre, {120.f, 40.f}, {760.f, 300.f}), "", 34.f);
        ui::Picture(w, box, "Icon", Rect::At(kCentre, {-400.f, 40.f}, {200.f, 200.f}), &(art.*row.icon));
        eng::Button* buy = TextButton(w, box, "BuyButton", Rect::At(kCentre, {-170.f, -200.f}, {300.f, 100.f}), "BUY", kGood);
        ui::Bind(buy, "MainMenuGarage.Btn_BuyPowerUps" + Arg(id), [&g, id] { g.Btn_BuyPowerUps(id); });
        eng::Button* back = TextButton(w, box, "BackButton", Rect::At(kCentre, {170.f, -200.f}, {300.f, 100.f}), "BACK");
        BindScreen(back, g, "shop");
        g.powerUpBoxes[static_cast<std::size_t>(id)] = box;
    }
    g.powerUpPanel = panel;
}

// Child 0 the card, child 1 the offer view (text, unlock button, close), child 2 the result view
// (title plate with its label, body label, OK).
void BuildUnlockPanel(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* panel = FullPanel(w, canvas, "UnlockCarPanel");
    // A bare picture in place of Card, which would add a title of its own; the result view brings
    // its own title plate.
    ui::Picture(w, panel, "Card", Rect::At(kCentre, {0.f, 0.f}, {1100.f, 640.f}), &art.panel, kPanel);

    // The car picture is made last in this group, so the text, the unlock button and the close
    // button keep the child numbers 0, 1 and 2.
    eng::SceneObject* offer = ui::Group(w, panel, "OfferView", Rect::Fill());
    ui::Label(w, offer, "OfferText", Rect::At(kCentre, {150.f, 70.f}, {720.f, 360.f}), "", 36.f);
    // The offer binds this button to its own car each time it opens.
    TextButton(w, offer, "UnlockButton", Rect::At(kCentre, {-180.f, -220.f}, {320.f, 100.f}), "UNLOCK", kGood);
    eng::Button* close = TextButton(w, offer, "CloseButton", Rect::At(kCentre, {180.f, -220.f}, {320.f, 100.f}), "LATER");
    BindScreen(close, g, "main");
    // The car on offer, as its car button shows it.
    g.unlockCarPicture = ui::Picture(w, offer, "CarPicture", Rect::At(kCentre, {-330.f, 70.f}, {360.f, 184.f}), nullptr);

    eng::SceneObject* result = ui::Group(w, panel, "ResultView", Rect::Fill());
    eng::SceneObject* plate = ui::Picture(w, result, "TitlePlate", Rect::At(kCentre, {0.f, 220.f}, {700.f, 110.f}), &art.panel,
                                          Color{0.f, 1.f, 1.f, 1.f})->object();
    ui::Label(w, plate, "Title", Rect::Fill(), "", 60.f, Color::White(), true);
    ui::Label(w, result, "Body", Rect::At(kCentre, {0.f, 10.f}, {1000.f, 280.f}), "", 40.f);
    eng::Button* ok = TextButton(w, result, "OkButton", Rect::At(kCentre, {0.f, -220.f}, {320.f, 100.f}), "OK", kGood);
    BindScreen(ok, g, "main");
    // Both views fill the same panel, so the result starts hidden and leaves the offer to be seen
    // alone.
    result->SetActive(false);
    g.unlockCarPanel = panel;
}

// Says why a press did nothing (no video, a full tank, too few gems); over every panel, and it
// keeps no taps.
void BuildNoVideoNotice(eng::World& w, eng::SceneObject* canvas, MainMenuGarage& g) {
    // Below the popups' cards, on a plate darker than they are.
    eng::Image* plate = ui::Picture(w, canvas, "NoVideoNotice", Rect::At(kBottom, {0.f, 90.f}, {700.f, 110.f}), &content::Art().panel,
                                    Color{0.02f, 0.03f, 0.06f, 0.96f});
    // The notice lies across the car buttons, 35 to 145 units above the lower edge. Both the plate
    // and its label let taps through, as either one would block the buttons beneath.
    plate->raycastTarget = false;
    ui::Label(w, plate->object(), "Text", Rect::Fill(), garage_names::kNoVideoText, 44.f, kAccent, true)->raycastTarget = false;
    eng::SceneObject* notice = plate->object();
    notice->SetActive(false);
    g.noVideoNotice = notice;
}

}  // namespace

void BuildGaragePanels(eng::World& world, MainMenuGarage& garage) {
    // All panels share one canvas, where what is made later is drawn on top. The menu therefore
    // comes first, then the top bar, then the popups whose shades cover both, and the notice last
    // so that it shows over any popup.
    eng::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    BuildMainMenu(world, canvas, garage);
    BuildTopBar(world, canvas, garage);
    BuildPrivacyPopup(world, canvas, garage);
    BuildQuitPanel(world, canvas, garage);
    BuildSettingPanel(world, canvas, garage);
    BuildFuelPopup(world, canvas, garage);
    BuildDailyRewardPanel(world, canvas, garage);
    BuildShopPanel(world, canvas, garage);
    BuildPowerUpPanel(world, canvas, garage);
    BuildUnlockPanel(world, canvas, garage);
    BuildNoVideoNotice(world, canvas, garage);
}

}  // namespace scenes
