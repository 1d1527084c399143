#pragma once
// Pointer and touch to controls: the topmost active control under a point, in canvas sorting
// order and then hierarchy order (later siblings and children are on top). Anything drawn that
// takes touches (a Graphic with raycastTarget, a Button, a Slider) blocks what lies under it: a
// touch on a panel's background or on a control that is not usable reaches nothing. A click is a
// pointer down and up on the same button; a slider follows the pointer while it is held.
// Several pointers (fingers) may hold controls at once, so steering and braking work together;
// several may hold one button too, and it is pressed once and released when the last lets go.
//
// Backends feed it screen points (y up from the bottom) alongside InputSystem's touches.
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

class Button;
class Slider;
class Behaviour;
class Canvas;
class SceneObject;

class EventSystem : public Service {
public:
    // Fingers, one per desktop key binding, the game controller's focus and the script's.
    static constexpr int kMaxPointers = 24;
    static constexpr int kScriptPointer = kMaxPointers - 1;  // the input script's own finger
    static constexpr int kFingerPointers = 5;                  // touches and the mouse: 0 to 4
    static constexpr int kPadFocusPointer = kScriptPointer - 1;
    // One pointer per key binding between the fingers and the pad's focus (KeyBindings).
    static constexpr int kFirstKeyPointer = kFingerPointers;
    static constexpr int kKeyPointers = kPadFocusPointer - kFirstKeyPointer;

    explicit EventSystem(Engine& engine);

    Vec2 screenSize{1280.f, 720.f};
    void SetScreenSize(Vec2 s) { screenSize = s; }

    // The usable control (Button or Slider) under a screen point, or nullptr when nothing or
    // something else that takes touches is on top there.
    Behaviour* HitTest(Vec2 screenPoint) const;
    void PointerDown(Vec2 screenPoint, int pointerId = 0);
    void PointerMove(Vec2 screenPoint, int pointerId = 0);
    void PointerUp(Vec2 screenPoint, int pointerId = 0);
    // The control a pointer holds, or nullptr.
    Behaviour* held(int pointerId = 0) const;

    // Pointer down / up on a given button wherever it lies (the input script presses by label).
    // An up by the pointer that holds the button is a click; an up by any other does nothing.
    void ControlDown(Button& b, int pointerId = kScriptPointer);
    void ControlUp(Button& b, int pointerId = kScriptPointer);

    // The active button or slider carrying a binding with this label, or nullptr. Only usable
    // ones unless includeUnusable.
    Button* FindButton(std::string_view label, bool includeUnusable = false) const;
    Slider* FindSlider(std::string_view label, bool includeUnusable = false) const;
    // Every active button and slider, in hit order (topmost first).
    void Controls(std::vector<Behaviour*>& out) const;

    // A control going away lets go of every pointer holding it (Button and Slider call this).
    void Forget(const Behaviour* control);
    // Lets go of everything held, as if every finger came up away from its control: held
    // buttons run their pointer-up bindings, nothing is clicked. For when the controls can no
    // longer be seen (a full-screen advert over them) and their releases would be lost.
    void ReleaseAll();

private:
    void CollectCanvases() const;
    int Holders(const Behaviour* control) const;
    void Take(int pointerId, Behaviour* control);
    void LetGo(int pointerId);
    Engine& engine_;
    Behaviour* pointers_[kMaxPointers] = {};
    mutable std::vector<const Canvas*> canvases_;  // scratch, topmost first
};

}  // namespace eng
