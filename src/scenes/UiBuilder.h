#pragma once
// Small helpers that build UI elements the way a scene editor would lay them out: an object
// with a RectTransform and its graphic or control. Positions are in canvas units (1920 x 1080).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"

namespace scenes::ui {

// The game's UI colours, shared by every scene's panels.
namespace palette {
constexpr eng::Color kShade{0.05f, 0.07f, 0.12f, 0.72f};  // bars and counters over the 3D view
constexpr eng::Color kPanel{0.1f, 0.13f, 0.22f, 0.95f};  // cards and dialogs
constexpr eng::Color kAccent{1.f, 0.72f, 0.1f, 1.f};
constexpr eng::Color kGood{0.25f, 0.85f, 0.4f, 1.f};
constexpr eng::Color kBlue{0.2f, 0.55f, 0.95f, 1.f};
constexpr eng::Color kRed{0.9f, 0.25f, 0.25f, 1.f};
}  // namespace palette

// The points of a parent an element is anchored at (Rect::At).
namespace anchor {
inline const eng::Vec2 kTopLeft{0.f, 1.f}, kTop{0.5f, 1.f}, kTopRight{1.f, 1.f};
inline const eng::Vec2 kLeft{0.f, 0.5f}, kCentre{0.5f, 0.5f}, kRight{1.f, 0.5f};
inline const eng::Vec2 kBottomLeft{0.f, 0.f}, kBottom{0.5f, 0.f}, kBottomRight{1.f, 0.f};
}  // namespace anchor

struct Rect {
    eng::Vec2 anchorMin{0.5f, 0.5f};
    eng::Vec2 anchorMax{0.5f, 0.5f};
    eng::Vec2 position{0.f, 0.f};
    eng::Vec2 size{100.f, 100.f};
    eng::Vec2 pivot{0.5f, 0.5f};

    // Anchored at one point of the parent (0..1 each way).
    static Rect At(eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
        return {anchor, anchor, position, size, {0.5f, 0.5f}};
    }
    // Stretched over the whole parent.
    static Rect Fill() { return {{0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}}; }
};

// An empty element (a group).
eng::SceneObject* Group(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r);
eng::Image* Picture(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r,
                    const eng::Picture* sprite, eng::Color color = eng::Color::White());
eng::Image* FilledBar(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r,
                      const eng::Picture* sprite, eng::Color color, float fill);
eng::Text* Label(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r, std::string_view text,
                 float fontSize, eng::Color color = eng::Color::White(), bool bold = false,
                 eng::TextAnchor align = eng::TextAnchor::MiddleCenter);
// A button with its background picture; its label, if any, is its child 0.
eng::Button* ButtonWithLabel(eng::World& w, eng::SceneObject* parent, std::string name, const Rect& r,
                             const eng::Picture* sprite, eng::Color color, std::string_view label, float fontSize);

// The strip of a scene's canvas the notice band sits in: its top edge `top` canvas units below
// the canvas's top, centred, at most `width` wide and `height` tall. It must cover no control
// and no counter; `compact` is the strip on a small screen.
eng::SceneObject* NoticeSlot(eng::World& w, eng::SceneObject* canvas, float top, eng::Vec2 size,
                             std::optional<eng::Vec3> compact = std::nullopt);

// Gives an element its placement on a small screen (see eng::Canvas::compactBelow).
void Compact(eng::Behaviour* element, const Rect& r);
void Compact(eng::SceneObject* element, const Rect& r);

// Binds a click handler under the label that tools and scripts press it by.
void Bind(eng::Button* b, std::string label, std::function<void()> call);
// The power-up toggle of the garage and of a run: the flag "active" opens its first `items`
// children; layer 1 makes the child after them (the toggle) glow while they are closed (weight 1
// closed, 0 open).
const eng::AnimatorController& PowerUpToggleAnimator(int items);

}  // namespace scenes::ui
