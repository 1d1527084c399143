// The panels of a run scene and their bindings: the game panel (counters, bars, steering and
// camera controls, the power-up panel and its timer bar), the pause,
// winner, failed and target panels, and the fader. Layout in canvas units (1920 x 1080).
#include <algorithm>
#include <initializer_list>
#include <string>

#include "content/Pictures.h"
#include "platform/core/Engine.h"
#include "platform/anim/Animator.h"
#include "run/GameController.h"
#include "run/CarController.h"
#include "run/GameplayUIAnim.h"
#include "run/PopUpText.h"
#include "run/ShrinkInto.h"
#include "run/SpeedLines.h"
#include "run/TiltWatch.h"
#include "scenes/RunScene.h"
#include "scenes/RunSceneSettings.h"
#include "scenes/UiBuilder.h"

namespace scenes {
namespace {

namespace rs = run_settings;
using eng::Color;
using eng::Vec2;
using ui::Rect;

using ui::palette::kShade;
using ui::palette::kAccent;
using ui::palette::kGood;
using ui::palette::kBlue;
using ui::palette::kRed;
// The run's cards let a little more of the road show through than the garage's.
constexpr Color kPanel{0.1f, 0.13f, 0.22f, 0.92f};
// White at 55 percent opacity, so the road stays visible through the held controls that lie over
// it.
constexpr Color kControl{1.f, 1.f, 1.f, 0.55f};

using namespace ui::anchor;

// The run's power-up panel: a column whose top stays where two buttons put it, however many
// there are; on a small phone rows of 100-unit buttons, as close as a thumb allows, two to a
// row (a third would reach the notices in the middle), the toggle at their right.
constexpr float kPowerUpColumnTop = 310.f;
constexpr float kPowerUpColumn = 360.f;  // the buttons' share of the column
constexpr float kPowerUpPitch = 180.f;   // at most, from one button to the next
constexpr float kPowerUpSpacing = 20.f;
constexpr float kPowerUpToggleHeight = 100.f;
constexpr int kPowerUpsInARow = 2;
constexpr float kPowerUpRowPitch = 116.f;   // a 100-unit button and a thumb's gap (8 dp at the least scale)
constexpr float kPowerUpRowEdge = 6.f;      // inside the row, at either end
constexpr float kPowerUpRowToggle = 124.f;
constexpr float kPowerUpRowHeight = 120.f;

// The mission bar, top middle; the mission card shrinks into it.
const Vec2 kMissionBarAt{0.f, -150.f}, kMissionBarSize{560.f, 26.f};

// Gem counter: "gem" pops the counter, "idle" rests.
const eng::AnimatorController& GemCounterAnimator() {
    // Built once by the lambda and kept for the life of the process, because animators are given
    // its address and a local controller would be gone when this function returns.
    static const eng::AnimatorController c = [] {
        eng::AnimatorController a;
        a.name = "GemCounter";
        a.states.push_back({"idle", {"idle", {}, false}, 0});
        eng::AnimClip gem{"gem", {}, false};
        // The scale runs from 1.3 back to 1, so the counter jumps to 130 percent and settles at
        // its normal size. Ending at exactly 1 leaves nothing over for the next pop to build on.
        gem.tweens.push_back({"", eng::TweenProperty::Scale, {1.3f, 1.3f, 1.f, 0.f}, {1.f, 1.f, 1.f, 0.f}, 0.3f});
        a.states.push_back({"gem", gem, 0});
        return a;
    }();
    return c;
}

// The listener keeps the controller by reference and `screen` as a bare pointer, and both are used
// only when the button is pressed. The controller must therefore outlive the button, and `screen`
// must be a string literal or something equally long-lived; a temporary string's buffer would be
// gone by then. The listener's name spells out the call, so "pause" gives
// "GameController.ChangeScreens(pause)".
void BindScreen(eng::Button* b, GameController& gc, const char* screen) {
    b->AddListener(std::string("GameController.ChangeScreens(") + screen + ")", [&gc, screen] { gc.ChangeScreens(screen); });
}

// A held steering button: asks for `value` while pressed and lets go on release.
void BindSteer(eng::Button* b, GameController& gc, int value) {
    b->AddPointerDownListener("GameController.Btn_Turn_Down(" + std::to_string(value) + ")",
                              [&gc, value] { gc.Btn_Turn_Down(value); });
    // Release passes the shared kSteerRelease instead of `value`, so both directions end with the
    // same call.
    b->AddPointerUpListener("GameController.Btn_Turn_Down(" + std::to_string(rs::kSteerRelease) + ")",
                            [&gc] { gc.Btn_Turn_Down(rs::kSteerRelease); });
}

// A held brake: skids while pressed.
void BindBrake(eng::Button* b, GameController& gc) {
    // Press and release must stay a pair: without the second listener nothing here would end the
    // skid. Both the tilt brake and the button-mode brake are wired through this.
    b->AddPointerDownListener("GameController.StartSkiding(true)", [&gc] { gc.StartSkiding(true); });
    b->AddPointerUpListener("GameController.StartSkiding(false)", [&gc] { gc.StartSkiding(false); });
}

// A counter block: icon and caption on the left, the counter text as child 0.
eng::Text* Counter(eng::World& w, eng::SceneObject* parent, const char* name, Vec2 pos, const char* caption,
                   const eng::Picture* icon, std::string_view start, eng::SceneObject** group) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* g = ui::Picture(w, parent, name, Rect::At(kTopLeft, pos, {300.f, 96.f}), &art.panel, kShade)->object();
    // Wide enough for a late level's three-digit target ("120/130", "10 / 10") on one line: a
    // count that wraps splits its number.
    eng::Text* text = ui::Label(w, g, "Count", Rect::At({0.62f, 0.5f}, {0.f, -8.f}, {210.f, 60.f}), start, 42.f,
                                Color::White(), true);
    if (icon) ui::Picture(w, g, "Icon", Rect::At({0.f, 0.5f}, {56.f, 0.f}, {64.f, 64.f}), icon);
    ui::Label(w, g, "Caption", Rect::At({0.6f, 1.f}, {0.f, -17.f}, {170.f, 28.f}), caption, 24.f, kAccent);
    if (group) *group = g;
    return text;
}

// A bar across the top middle with its back, its fill and a caption to its left.
void Bar(eng::World& w, eng::SceneObject* parent, const char* name, float y, float width, float height,
         const char* caption, Color color, float fill, eng::Image** out) {
    const content::Pictures& art = content::Art();
    // The back is 12 wider and 10 taller than the fill, which leaves a border of 6 at the sides
    // and 5 above and below. It is made first because later siblings are drawn over earlier ones.
    ui::Picture(w, parent, std::string(name) + "Back", Rect::At(kTop, {0.f, y}, {width + 12.f, height + 10.f}), &art.panel, kShade);
    *out = ui::FilledBar(w, parent, name, Rect::At(kTop, {0.f, y}, {width, height}), &art.white, color, fill);
    // The caption's place follows the width. For a 560 bar its centre is at -280 - 100 = -380, so
    // its 170 wide box ends at -295, just short of the back's edge at -286, and the right-aligned
    // text stays next to the bar.
    ui::Label(w, parent, std::string(name) + "Caption", Rect::At(kTop, {-width * 0.5f - 100.f, y}, {170.f, 40.f}), caption, 24.f,
              color, true, eng::TextAnchor::MiddleRight);
}

// The parent need not be the canvas: the fuel popup is made this way inside the failed panel. The
// object comes back active, and callers hide it once its contents are in place.
eng::SceneObject* FullPanel(eng::World& w, eng::SceneObject* canvas, const char* name) {
    eng::Image* bg = ui::Picture(w, canvas, name, Rect::Fill(), &content::Art().white, kShade);
    bg->raycastTarget = true;  // the game under a panel takes no touches
    return bg->object();
}

// A titled card in the middle of a full-screen panel. The panel's children are 0 the card,
// 1 its content and 2 its buttons, drawn over the card.
// The label at a child path below an element.
eng::Text* TextAtPath(eng::SceneObject* root, std::initializer_list<int> path) {
    // Once a step yields null, the remaining steps keep it null, so a broken path ends in a null
    // result instead of a call on a missing object.
    for (int i : path) root = root ? root->child(i) : nullptr;
    return root ? root->GetComponent<eng::Text>() : nullptr;
}

void Card(eng::World& w, eng::SceneObject* panel, const char* title, Color titleColor, Vec2 size = {900.f, 640.f},
          float titleSize = 68.f, Vec2 compact = {0.f, 0.f}) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* card = ui::Picture(w, panel, "Card", Rect::At(kCentre, {0.f, 0.f}, size), &art.panel, kPanel)->object();
    eng::Text* heading =
        ui::Label(w, card, "Title", Rect::At(kTop, {0.f, -70.f}, {size.x - 40.f, 90.f}), title, titleSize, titleColor, true);
    if (compact.x > 0.f) {
        ui::Compact(card, Rect::At(kCentre, {0.f, 0.f}, compact));
        ui::Compact(heading, Rect::At(kTop, {0.f, -45.f}, {compact.x - 40.f, 90.f}));
    }
}

// The results cards are taller than the pause card: the lines of the run's score sit under
// their own texts and buttons.
const Vec2 kResultsCard{1000.f, 840.f};
constexpr float kResultsTitleSize = 60.f;
constexpr float kResultsMessageY = 285.f;
constexpr float kResultsGemsY = 172.f;
constexpr float kResultsPassesY = 117.f;
constexpr float kResultsButtonsY = 20.f;
constexpr float kResultsScoreY = -85.f;
constexpr float kResultsFirstRowY = -160.f;
constexpr float kResultsRowStep = 62.f;
constexpr float kResultsColumnX = 235.f;
// A small phone's results card is a screen tall: the same lines, closer together.
const Vec2 kResultsCompactCard{1000.f, 716.f};
constexpr float kCompactMessageY = 250.f;
constexpr float kCompactGemsY = 140.f;
constexpr float kCompactPassesY = 90.f;
constexpr float kCompactButtonsY = -5.f;
constexpr float kCompactScoreY = -105.f;
constexpr float kCompactFirstRowY = -170.f;
constexpr float kCompactRowStep = 54.f;
const Color kCaption{0.78f, 0.82f, 0.9f, 1.f};

// One line of the results: its caption on the left, the value (child 1) on the right.
eng::Text* ResultRow(eng::World& w, eng::SceneObject* content, const char* name, Vec2 pos, Vec2 compactPos, const char* caption) {
    eng::SceneObject* row = ui::Group(w, content, name, Rect::At(kCentre, pos, {440.f, 54.f}));
    ui::Compact(row, Rect::At(kCentre, compactPos, {440.f, 54.f}));
    ui::Label(w, row, "Caption", Rect::At({0.f, 0.5f}, {160.f, 0.f}, {320.f, 54.f}), caption, 33.f, kCaption, false,
              eng::TextAnchor::MiddleLeft);
    // Wide enough for "12.34 km" on one line.
    return ui::Label(w, row, "Value", Rect::At({1.f, 0.5f}, {-105.f, 0.f}, {210.f, 54.f}), "0", 42.f, Color::White(), true,
                     eng::TextAnchor::MiddleRight);
}

// The score and its lines, under a results panel's own texts and buttons.
void ResultsBlock(eng::World& w, eng::SceneObject* content, GameController::ResultLines& out) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* score = ui::Group(w, content, "Score", Rect::At(kCentre, {0.f, kResultsScoreY}, {900.f, 80.f}));
    ui::Compact(score, Rect::At(kCentre, {0.f, kCompactScoreY}, {900.f, 80.f}));
    ui::Label(w, score, "Caption", Rect::At(kCentre, {-300.f, 0.f}, {220.f, 60.f}), "SCORE", 36.f, kAccent, true,
              eng::TextAnchor::MiddleRight);
    out.score = ui::Label(w, score, "Value", Rect::At(kCentre, {0.f, 0.f}, {340.f, 80.f}), "0", 64.f, Color::White(), true);
    eng::Image* badge = ui::Picture(w, score, "NewBest", Rect::At(kCentre, {300.f, 0.f}, {230.f, 60.f}), &art.button, kAccent);
    ui::Label(w, badge->object(), "Label", Rect::Fill(), "NEW BEST", 33.f, kPanel, true);
    badge->object()->SetActive(false);
    out.newBest = badge->object();
    out.best = ui::Label(w, score, "Best", Rect::At(kCentre, {300.f, 0.f}, {230.f, 60.f}), "", 33.f, kCaption);

    const float left = -kResultsColumnX, right = kResultsColumnX;
    auto rowY = [](int i) { return kResultsFirstRowY - kResultsRowStep * static_cast<float>(i); };
    auto compactY = [](int i) { return kCompactFirstRowY - kCompactRowStep * static_cast<float>(i); };
    out.distance = ResultRow(w, content, "Distance", {left, rowY(0)}, {left, compactY(0)}, "Distance");
    out.bestChain = ResultRow(w, content, "BestChain", {left, rowY(1)}, {left, compactY(1)}, "Best chain");
    out.level = ResultRow(w, content, "Level", {left, rowY(2)}, {left, compactY(2)}, "Level reached");
    out.laneGems = ResultRow(w, content, "LaneGems", {right, rowY(0)}, {right, compactY(0)}, "Lane gems");
    out.bonusGems = ResultRow(w, content, "BonusGems", {right, rowY(1)}, {right, compactY(1)}, "Bonus pad gems");
    out.allGems = ResultRow(w, content, "AllGems", {right, rowY(2)}, {right, compactY(2)}, "All gems");
}

// A results panel's row of buttons: its own first and last, WATCH between them, and SHARE
// beside WATCH where the host can hand the player a link. Answers where slot i goes.
struct ResultButtonRow {
    int slots = 3;
    float width = 260.f;
    float step = 290.f;
    float fontSize = 44.f;  // "GARAGE" fits a slot on one line
    Rect At(int i) const {
        const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) * 0.5f) * step;
        return Rect::At(kCentre, {x, 0.f}, {width, 110.f});
    }
};

ResultButtonRow ButtonRow() {
    if (eng::Engine::Current().host().CanShareLinks()) return {4, 205.f, 218.f, 36.f};
    return {};
}

// A strip at the foot of a results card, under its last row, for the notices its buttons bring
// (SHARE's "Link copied"): the card would otherwise keep them waiting until it closes.
// One notice row high (the band's rows are 100 tall).
constexpr float kResultsNoticeTop = 855.f;
constexpr Vec2 kResultsNoticeSize{900.f, 110.f};
// A small phone's card is a screen tall and leaves nothing under it: the strip lies over the
// card's title (a caption, no control), one row high, for the few seconds a notice shows.
constexpr Vec2 kResultsCompactNoticeSize{900.f, 100.f};
const float kResultsCompactNoticeY = kResultsCompactCard.y * 0.5f - 8.f - kResultsCompactNoticeSize.y * 0.5f;

void ResultsNoticeSlot(eng::World& w, eng::SceneObject* panel) {
    ui::Compact(ui::NoticeSlot(w, panel, kResultsNoticeTop, kResultsNoticeSize),
                Rect::At(kCentre, {0.f, kResultsCompactNoticeY}, kResultsCompactNoticeSize));
}

void WatchButtons(eng::World& w, eng::SceneObject* buttons, const ResultButtonRow& row, GameController& gc) {
    const content::Pictures& art = content::Art();
    eng::Button* watch = ui::ButtonWithLabel(w, buttons, "Watch", row.At(1), &art.button, kAccent, "WATCH", row.fontSize);
    ui::Bind(watch, "GameController.Btn_Watch", [&gc] { gc.Btn_Watch(); });
    gc.watchButtons.push_back(watch->object());
    if (row.slots < 4) return;
    eng::Button* share = ui::ButtonWithLabel(w, buttons, "Share", row.At(2), &art.button, kAccent, "SHARE", row.fontSize);
    ui::Bind(share, "GameController.Btn_Share", [&gc] { gc.Btn_Share(); });
    gc.shareButtons.push_back(share->object());
}

// A stat line under a card's content: child 0 the value, child 1 its caption.
void Stat(eng::World& w, eng::SceneObject* content, const char* name, Vec2 pos, const char* caption, std::string_view value,
          float compactY = 0.f) {
    eng::SceneObject* line = ui::Group(w, content, name, Rect::At(kCentre, pos, {600.f, 70.f}));
    if (compactY != 0.f) ui::Compact(line, Rect::At(kCentre, {pos.x, compactY}, {600.f, 70.f}));
    ui::Label(w, line, "Value", Rect::At({0.75f, 0.5f}, {0.f, 0.f}, {280.f, 70.f}), value, 48.f, Color::White(), true);
    ui::Label(w, line, "Caption", Rect::At({0.3f, 0.5f}, {0.f, 0.f}, {340.f, 70.f}), caption, 36.f, kAccent);
}

void BuildGamePanel(eng::World& w, eng::SceneObject* canvas, GameController& gc) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* game = ui::Group(w, canvas, "GamePlayPanel", Rect::Fill());
    gc.gamePlay_Panel = game;

    // The streaks at the screen's edges go first, under every control and counter.
    eng::SceneObject* lines = ui::Group(w, game, "SpeedLines", Rect::Fill());
    auto* streaks = lines->AddComponent<SpeedLines>();
    streaks->inner = rs::kSpeedLineInner;
    streaks->outer = rs::kSpeedLineOuter;
    streaks->cyclesPerSecond = rs::kSpeedLineCycles;
    streaks->alpha = rs::kSpeedLineAlpha;
    streaks->fromShare = rs::kSpeedLineFromShare;
    streaks->minQuality = rs::kSpeedLineMinQuality;
    for (int i = 0; i < rs::kSpeedLines; ++i) {
        const bool rightSide = i % 2 == 1;
        const float y = -360.f + 720.f * static_cast<float>(i) / static_cast<float>(rs::kSpeedLines - 1);
        const float length = 200.f + 60.f * static_cast<float>((i * 5) % 3);
        ui::Picture(w, lines, "Streak", Rect::At({rightSide ? 1.f : 0.f, 0.5f}, {0.f, y}, {length, 5.f}), &art.white,
                    Color{1.f, 1.f, 1.f, 0.f});
    }

    eng::SceneObject* gemGroup = nullptr;
    gc.gemsCounter = Counter(w, game, "GemsCounter", {190.f, -70.f}, "GEMS", &art.gem, "0/0", &gemGroup);
    gemGroup->AddComponent<eng::Animator>()->controller = &GemCounterAnimator();
    gc.GPUI_Anim = gemGroup->AddComponent<GameplayUIAnim>();
    // Far enough along that the gem counter's pop (1.3 times its width, about its centre) stays
    // clear of it.
    gc.overtakeCounter = Counter(w, game, "OvertakeCounter", {545.f, -70.f}, "PASSES", nullptr, "0 / 0", nullptr);

    // Mission progress and armour bars, each with its caption. They sit in the middle of the top
    // edge but below the counters' row: on a 4:3 screen the canvas is narrower and a bar level
    // with the counters ran over the PASSES box.
    Bar(w, game, "LevelBar", kMissionBarAt.y, kMissionBarSize.x, kMissionBarSize.y, "MISSION", kAccent, 0.f, &gc.levelBar);
    Bar(w, game, "ArmourBar", -196.f, 560.f, 18.f, "ARMOUR", kGood, 1.f, &gc.armourhBar);

    eng::Button* pause = ui::ButtonWithLabel(w, game, "PauseButton", Rect::At(kTopRight, {-90.f, -80.f}, {120.f, 120.f}),
                                             &art.button, kShade, "II", 56.f);
    BindScreen(pause, gc, "pause");
    eng::Button* cam = ui::ButtonWithLabel(w, game, "CameraButton", Rect::At(kTopRight, {-240.f, -80.f}, {140.f, 120.f}),
                                           &art.button, kShade, "CAM", 40.f);
    ui::Bind(cam, "GameController.Btn_CameraSwith", [&gc] { gc.Btn_CameraSwith(); });

    // Steering: in tilt mode a hint and a brake of its own (the button-mode brake is hidden
    // then), held buttons otherwise.
    eng::SceneObject* tilt = ui::Group(w, game, "TiltControl", Rect::Fill());
    ui::Label(w, tilt, "Hint", Rect::At(kBottom, {0.f, 80.f}, {800.f, 60.f}), "Tilt to steer", 40.f, kControl);
    eng::Button* tiltBrake = ui::ButtonWithLabel(w, tilt, "TiltBrakeButton", Rect::At(kBottomRight, {-200.f, 180.f}, {260.f, 260.f}),
                                                 &art.brake, kControl, "", 0.f);
    BindBrake(tiltBrake, gc);
    gc.controlBtnTilt = tilt;
    eng::Button* left = ui::ButtonWithLabel(w, game, "LeftButton", Rect::At(kBottomLeft, {180.f, 180.f}, {250.f, 250.f}),
                                            &art.arrowLeft, kControl, "", 0.f);
    BindSteer(left, gc, rs::kSteerLeft);
    eng::Button* right = ui::ButtonWithLabel(w, game, "RightButton", Rect::At(kBottomLeft, {470.f, 180.f}, {250.f, 250.f}),
                                             &art.arrowRight, kControl, "", 0.f);
    BindSteer(right, gc, rs::kSteerRight);
    eng::Button* brake = ui::ButtonWithLabel(w, game, "BrakeButton", Rect::At(kBottomRight, {-200.f, 180.f}, {260.f, 260.f}),
                                             &art.brake, kControl, "", 0.f);
    // A small phone has no height for the power-ups above the brake in a column: they go in a
    // row there, and the brake comes down a little.
    ui::Compact(brake, Rect::At(kBottomRight, {-170.f, 150.f}, {230.f, 230.f}));
    ui::Compact(tiltBrake, Rect::At(kBottomRight, {-170.f, 150.f}, {230.f, 230.f}));
    BindBrake(brake, gc);
    gc.controlBtnLeft = left->object();
    gc.controlBtnRight = right->object();
    gc.controlBtnBrake = brake->object();

    auto* tiltWatch = gc.object()->AddComponent<TiltWatch>();
    tiltWatch->gameController = &gc;
    tiltWatch->silenceSeconds = rs::kTiltSilenceSeconds;
    tiltWatch->noticeText = rs::kTiltStandInNotice;

    // Power-ups: one button a run slot (the parachute first, then the turtle), each with its
    // count as child 0; after them the toggle that opens them. A column above the brake, the
    // buttons sharing its height; on a small phone rows beside the brake, growing up and down
    // from where one row sits.
    const int n = kPowerUpCount;
    const float pitch = std::min(kPowerUpPitch, kPowerUpColumn / static_cast<float>(n));
    const float columnHeight = pitch * static_cast<float>(n) + kPowerUpToggleHeight;
    const int inARow = std::min(n, kPowerUpsInARow);
    const int rows = (n + inARow - 1) / inARow;
    const float rowWidth = kPowerUpRowEdge * 2.f + kPowerUpRowPitch * static_cast<float>(inARow) + kPowerUpRowToggle;
    const float rowLeft = -rowWidth * 0.5f + kPowerUpRowEdge;
    const float rowsHeight = kPowerUpRowHeight + kPowerUpRowPitch * static_cast<float>(rows - 1);
    eng::SceneObject* power = ui::Group(w, game, "PowerUpPanel",
                                        Rect::At(kRight, {-130.f, kPowerUpColumnTop - columnHeight * 0.5f}, {200.f, columnHeight}));
    ui::Compact(power, Rect::At(kRight, {-(rowWidth * 0.5f + 10.f), 45.f}, {rowWidth, rowsHeight}));
    power->AddComponent<eng::Animator>()->controller = &ui::PowerUpToggleAnimator(n);
    for (int slot = 0; slot < n; ++slot) {
        const PowerUp& row = kPowerUps[PowerUpInRunSlot(slot)];
        const auto i = static_cast<float>(slot);
        const float side = pitch - kPowerUpSpacing;
        eng::Button* b = ui::ButtonWithLabel(w, power, (std::string(row.name) + "Button").c_str(),
                                             Rect::At(kCentre, {0.f, (columnHeight - side) * 0.5f - pitch * i}, {side, side}),
                                             &(art.*row.icon), Color::White(), "", 0.f);
        const auto across = static_cast<float>(slot % inARow), down = static_cast<float>(slot / inARow);
        ui::Compact(b, Rect::At(kCentre, {rowLeft + 50.f + kPowerUpRowPitch * across,
                                          kPowerUpRowPitch * (static_cast<float>(rows - 1) * 0.5f - down)},
                                {100.f, 100.f}));
        // The count sits on the button's corner; in a row it keeps inside, clear of the next.
        eng::Text* count = ui::Label(w, b->object(), "Count", Rect::At({1.f, 0.f}, {-20.f, 20.f}, {90.f, 50.f}), "x0", 36.f,
                                     Color::White(), true);
        ui::Compact(count, Rect::At({1.f, 0.f}, {-30.f, 20.f}, {60.f, 40.f}));
    }
    eng::Button* toggle = ui::ButtonWithLabel(w, power, "SteadyButton", Rect::At(kCentre, {0.f, -columnHeight * 0.5f + 40.f}, {180.f, 100.f}),
                                              &art.button, kBlue, "POWER", 30.f);
    ui::Compact(toggle, Rect::At(kCentre, {rowLeft + kPowerUpRowPitch * static_cast<float>(inARow) + kPowerUpRowToggle * 0.5f, 0.f},
                                 {kPowerUpRowToggle, 100.f}));
    ui::Bind(toggle, "GameController.Btn_Steady", [&gc] { gc.Btn_Steady(); });
    gc.steadyBtnPanel = power;

    // The close-pass call-out, beside the car's roof on the right.
    eng::Text* callout = ui::Label(w, game, "ClosePassText", Rect::At(kBottom, {330.f, 470.f}, {420.f, 80.f}), rs::kClosePassText,
                                   52.f, kAccent, true);
    auto* pop = callout->object()->AddComponent<PopUpText>();
    pop->look = callout;
    pop->seconds = rs::kClosePassSeconds;
    pop->popSeconds = rs::kClosePassPopSeconds;
    pop->popScale = rs::kClosePassPopScale;
    pop->fadeSeconds = rs::kClosePassFadeSeconds;
    callout->object()->SetActive(false);
    if (gc.carScr) gc.carScr->passText = pop;

    // The chain of close passes, under the call-out. It starts with a text of its own length so
    // the first chain in the middle of a run writes over it rather than making room.
    eng::Text* chain = ui::Label(w, game, "ChainText", Rect::At(kBottom, {330.f, 388.f}, {300.f, 80.f}), "\xC3\x97" "2", 64.f,
                                 Color{1.f, 0.5f, 0.15f, 1.f}, true);
    auto* chainPop = chain->object()->AddComponent<PopUpText>();
    chainPop->look = chain;
    chainPop->seconds = rs::kChainSeconds;
    chainPop->popSeconds = rs::kChainPopSeconds;
    chainPop->popScale = rs::kChainPopScale;
    chainPop->fadeSeconds = rs::kChainFadeSeconds;
    chain->object()->SetActive(false);
    gc.chainText = chain;
    gc.chainPop = chainPop;

    // The speedometer and the distance, low between the car and the brake.
    eng::SceneObject* speedo = ui::Picture(w, game, "Speedometer", Rect::At(kBottom, {330.f, 115.f}, {260.f, 150.f}), &art.panel, kShade)->object();
    gc.speedText = ui::Label(w, speedo, "Speed", Rect::At(kCentre, {-52.f, 24.f}, {150.f, 70.f}), "0", 60.f, Color::White(), true,
                             eng::TextAnchor::MiddleRight);
    eng::Text* unit = ui::Label(w, speedo, "Unit", Rect::At(kCentre, {70.f, 14.f}, {84.f, 44.f}), "km/h", 33.f, kAccent, false,
                                eng::TextAnchor::MiddleLeft);
    gc.distanceText = ui::Label(w, speedo, "Distance", Rect::At(kCentre, {0.f, -40.f}, {230.f, 48.f}), "0 m", 42.f, Color::White());
    // A small phone's brake is wider than the gap beside the car: the speedometer goes up into
    // the top row, between the counters and the camera button.
    ui::Compact(speedo, Rect::At(kTop, {200.f, -64.f}, {250.f, 112.f}));
    ui::Compact(gc.speedText, Rect::At(kCentre, {-52.f, 18.f}, {150.f, 62.f}));
    ui::Compact(unit, Rect::At(kCentre, {70.f, 10.f}, {84.f, 40.f}));
    ui::Compact(gc.distanceText, Rect::At(kCentre, {0.f, -32.f}, {230.f, 40.f}));

    // The power-up timer bar: its first child is the fill.
    eng::SceneObject* bar = ui::Picture(w, game, "SteadyBar", Rect::At(kTop, {0.f, -244.f}, {520.f, 28.f}), &art.panel, kShade)->object();
    ui::FilledBar(w, bar, "Fill", Rect::At(kCentre, {0.f, 0.f}, {508.f, 18.f}), &art.white, kBlue, 1.f);
    bar->SetActive(false);
    gc.steadyBar = bar;
}

void BuildPausePanel(eng::World& w, eng::SceneObject* canvas, GameController& gc) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* panel = FullPanel(w, canvas, "PausePanel");
    Card(w, panel, "PAUSED", Color::White());
    eng::SceneObject* content = ui::Group(w, panel, "Progress", Rect::Fill());
    // The heading takes index 0 of the content, which puts the gem and pass lines at 1 and 2. The
    // winner and failed panels keep the same order, with a message or a reason in the heading's
    // place.
    ui::Label(w, content, "Heading", Rect::At(kCentre, {0.f, 140.f}, {700.f, 50.f}), "Mission progress", 36.f, kAccent);
    Stat(w, content, "Gems", {0.f, 50.f}, "Gems", "0/0");
    Stat(w, content, "Overtakes", {0.f, -40.f}, "Passes", "0/0");
    eng::SceneObject* buttons = ui::Group(w, panel, "Buttons", Rect::At(kCentre, {0.f, -220.f}, {860.f, 120.f}));
    // The last argument is the screen name given to ChangeScreens, not the caption: RESUME asks
    // for "game".
    BindScreen(ui::ButtonWithLabel(w, buttons, "Resume", Rect::At(kCentre, {-200.f, 0.f}, {340.f, 110.f}), &art.button, kGood,
                                   "RESUME", 44.f),
               gc, "game");
    BindScreen(ui::ButtonWithLabel(w, buttons, "Garage", Rect::At(kCentre, {200.f, 0.f}, {340.f, 110.f}), &art.button, kBlue,
                                   "GARAGE", 44.f),
               gc, "garage");
    // Hidden last, when the contents are complete, so the panel stays out of sight until it is
    // switched on.
    panel->SetActive(false);
    gc.pause_Panel = panel;
}

void BuildWinnerPanel(eng::World& w, eng::SceneObject* canvas, GameController& gc) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* panel = FullPanel(w, canvas, "WinnerPanel");
    Card(w, panel, "LEVEL COMPLETE", kAccent, kResultsCard, kResultsTitleSize, kResultsCompactCard);
    eng::SceneObject* content = ui::Group(w, panel, "Result", Rect::Fill());
    // The message's second line is the lane gems; they show on their own labelled line.
    eng::Text* message = ui::Label(w, content, "Message", Rect::At(kCentre, {0.f, kResultsMessageY}, {940.f, 90.f}), "", 32.f);
    message->maxParagraphs = 1;
    ui::Compact(message, Rect::At(kCentre, {0.f, kCompactMessageY}, {940.f, 60.f}));
    Stat(w, content, "Gems", {0.f, kResultsGemsY}, "Gems", "0", kCompactGemsY);
    Stat(w, content, "Overtakes", {0.f, kResultsPassesY}, "Passes", "0", kCompactPassesY);
    gc.winGemsThisRun = ui::Label(w, content, "GemsThisRun", Rect::At(kCentre, {0.f, kResultsMessageY - 55.f}, {700.f, 48.f}),
                                  "", 40.f, kAccent);
    ui::Compact(gc.winGemsThisRun, Rect::At(kCentre, {0.f, kCompactMessageY - 48.f}, {700.f, 48.f}));
    ResultsBlock(w, content, gc.winResults);
    eng::SceneObject* buttons = ui::Group(w, panel, "Buttons", Rect::At(kCentre, {0.f, kResultsButtonsY}, {860.f, 120.f}));
    ui::Compact(buttons, Rect::At(kCentre, {0.f, kCompactButtonsY}, {860.f, 120.f}));
    const ResultButtonRow row = ButtonRow();
    BindScreen(ui::ButtonWithLabel(w, buttons, "Next", row.At(0), &art.button, kGood, "NEXT", row.fontSize), gc, "replay");
    WatchButtons(w, buttons, row, gc);
    BindScreen(ui::ButtonWithLabel(w, buttons, "Garage", row.At(row.slots - 1), &art.button, kBlue, "GARAGE", row.fontSize), gc,
               "garage");
    ResultsNoticeSlot(w, panel);
    panel->SetActive(false);
    gc.winner_Panel = panel;
}

void BuildFailedPanel(eng::World& w, eng::SceneObject* canvas, GameController& gc) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* panel = FullPanel(w, canvas, "FailedPanel");
    Card(w, panel, "RUN OVER", kRed, kResultsCard, kResultsTitleSize, kResultsCompactCard);
    eng::SceneObject* content = ui::Group(w, panel, "Result", Rect::Fill());
    gc.failedReason = ui::Label(w, content, "Reason", Rect::At(kCentre, {0.f, kResultsMessageY - 20.f}, {900.f, 70.f}), "", 40.f,
                                Color::White(), true);
    ui::Compact(gc.failedReason, Rect::At(kCentre, {0.f, kCompactMessageY - 20.f}, {900.f, 60.f}));
    Stat(w, content, "Gems", {0.f, kResultsGemsY}, "Gems", "0", kCompactGemsY);
    Stat(w, content, "Overtakes", {0.f, kResultsPassesY}, "Passes", "0", kCompactPassesY);
    gc.failedGems = TextAtPath(content, {1, 0});
    gc.failedPasses = TextAtPath(content, {2, 0});
    ResultsBlock(w, content, gc.failResults);
    eng::SceneObject* buttons = ui::Group(w, panel, "Buttons", Rect::At(kCentre, {0.f, kResultsButtonsY}, {860.f, 120.f}));
    ui::Compact(buttons, Rect::At(kCentre, {0.f, kCompactButtonsY}, {860.f, 120.f}));
    const ResultButtonRow row = ButtonRow();
    ui::Bind(ui::ButtonWithLabel(w, buttons, "Retry", row.At(0), &art.button, kGood, "RETRY", row.fontSize), "GameController.Btn_Retry",
             [&gc] { gc.Btn_Retry(); });
    WatchButtons(w, buttons, row, gc);
    BindScreen(ui::ButtonWithLabel(w, buttons, "Garage", row.At(row.slots - 1), &art.button, kBlue, "GARAGE", row.fontSize), gc,
               "garage");

    ResultsNoticeSlot(w, panel);

    // Over the card when RETRY finds too little fuel.
    eng::SceneObject* popup = FullPanel(w, panel, "FuelPopup");
    eng::SceneObject* card = ui::Picture(w, popup, "Card", Rect::At(kCentre, {0.f, 0.f}, {760.f, 420.f}), &art.panel, kPanel)->object();
    ui::Label(w, card, "Title", Rect::At(kTop, {0.f, -70.f}, {700.f, 80.f}), "NOT ENOUGH FUEL", 56.f, kAccent, true);
    ui::Label(w, card, "Message", Rect::At(kCentre, {0.f, 10.f}, {700.f, 110.f}), rs::kRetryFuelMessage, 34.f);
    ui::Bind(ui::ButtonWithLabel(w, card, "Ok", Rect::At(kBottom, {0.f, 90.f}, {300.f, 100.f}), &art.button, kBlue, "OK", 44.f),
             "GameController.CloseFuelPopup", [&gc] { gc.CloseFuelPopup(); });
    popup->SetActive(false);
    gc.retryFuelPopup = popup;

    panel->SetActive(false);
    gc.failed_Panel = panel;
}

// The mission card sits in the sky between the bars and the road, names the whole target,
// and shrinks into the mission bar as it goes.
void BuildTargetPanel(eng::World& w, eng::SceneObject* canvas, GameController& gc) {
    const content::Pictures& art = content::Art();
    const Vec2 cardAt{0.f, -285.f}, cardSize{940.f, 140.f};
    eng::Image* card = ui::Picture(w, canvas, "TargetPanel", Rect::At(kTop, cardAt, cardSize), &art.panel, kPanel);
    eng::SceneObject* panel = card->object();
    ui::Label(w, panel, "Title", Rect::At(kTop, {0.f, -28.f}, {400.f, 44.f}), "MISSION", 36.f, kAccent, true);

    eng::SceneObject* gems = ui::Group(w, panel, "GemsLine", Rect::At(kCentre, {-190.f, -22.f}, {440.f, 70.f}));
    ui::Label(w, gems, "Caption", Rect::At(kCentre, {-60.f, 0.f}, {280.f, 70.f}), "Collect gems:", 38.f, Color::White(), false,
              eng::TextAnchor::MiddleRight);
    gc.targetMission_Gems = ui::Label(w, gems, "Gems", Rect::At(kCentre, {125.f, 0.f}, {90.f, 70.f}), "0", 50.f, Color::White(), true);
    ui::Picture(w, gems, "Icon", Rect::At(kCentre, {200.f, 0.f}, {56.f, 56.f}), &art.gem);

    eng::SceneObject* passes = ui::Group(w, panel, "PassesLine", Rect::At(kCentre, {250.f, -22.f}, {380.f, 70.f}));
    ui::Label(w, passes, "Caption", Rect::At(kCentre, {-40.f, 0.f}, {240.f, 70.f}), "Pass cars:", 38.f, Color::White(), false,
              eng::TextAnchor::MiddleRight);
    gc.targetMission_Passes = ui::Label(w, passes, "Passes", Rect::At(kCentre, {130.f, 0.f}, {90.f, 70.f}), "0", 50.f,
                                        Color::White(), true);

    auto* shrink = panel->AddComponent<ShrinkInto>();
    shrink->rect = panel->GetComponent<eng::RectTransform>();
    shrink->holdSeconds = rs::kMissionCardHoldSeconds;
    shrink->shrinkSeconds = rs::kMissionCardShrinkSeconds;
    shrink->toPosition = kMissionBarAt;
    shrink->toScale = {kMissionBarSize.x / cardSize.x, kMissionBarSize.y / cardSize.y};
    panel->SetActive(false);
    gc.targetPanel = panel;
}

// Over every panel while a recording plays: what is on the screen, and the way out, which
// answers the player's own finger while the recording drives everything else.
void BuildWatchBar(eng::World& w, GameController& gc) {
    const content::Pictures& art = content::Art();
    eng::SceneObject* canvas = w.CreateObject("WatchCanvas");
    canvas->AddComponent<eng::Canvas>()->sortingOrder = rs::kWatchBarSortingOrder;
    canvas->AddComponent<eng::RectTransform>();
    // Low in the middle, between the steering arrows and the speedometer, clear of both on a
    // wide screen; the way out sits at its right end, clear of the arrows on any.
    eng::Image* bar = ui::Picture(w, canvas, "WatchBar", Rect::At(kBottom, {-60.f, 62.f}, {500.f, 100.f}), &art.panel, kPanel);
    gc.watchStatus = ui::Label(w, bar->object(), "Status", Rect::At({0.f, 0.5f}, {160.f, 0.f}, {300.f, 80.f}), "WATCHING A RUN",
                               26.f, kAccent, true);
    eng::Button* leave = ui::ButtonWithLabel(w, bar->object(), "Leave", Rect::At({1.f, 0.5f}, {-95.f, 0.f}, {170.f, 84.f}),
                                             &art.button, kBlue, "BACK", 36.f);
    leave->liveDuringPlayback = true;
    ui::Bind(leave, "GameController.Btn_LeaveWatch", [&gc] { gc.Btn_LeaveWatch(); });
    bar->object()->SetActive(false);
    gc.watchBar = bar->object();
}

}  // namespace

void BuildRunPanels(eng::World& w, GameController& gc) {
    eng::SceneObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->AddComponent<eng::RectTransform>();
    BuildGamePanel(w, canvas, gc);
    BuildTargetPanel(w, canvas, gc);
    BuildPausePanel(w, canvas, gc);
    BuildWinnerPanel(w, canvas, gc);
    BuildFailedPanel(w, canvas, gc);

    // Under the mission and armour bars and the power-up timer: over the road, clear of every
    // counter and control. It goes with the game panel: over the pause and results cards,
    // whose buttons sit mid-screen, notices wait.
    ui::NoticeSlot(w, gc.gamePlay_Panel, 280.f, {900.f, 360.f}, eng::Vec3(262.f, 500.f, 150.f));

    // The fader covers everything; the run fades in from the loading picture. It shows from the
    // run's first frame, which is drawn before the controller's Start begins the fade.
    const content::Pictures& art = content::Art();
    eng::Image* fader = ui::Picture(w, canvas, "Fader", Rect::Fill(), &art.loading[0]);
    gc.fader = fader;
    for (const eng::Picture& p : art.loading) gc.lbgs.push_back(&p);

    BuildWatchBar(w, gc);
}

}  // namespace scenes
