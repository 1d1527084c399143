#pragma once
// Pointer and touch to controls: the topmost active, usable control under a point, in canvas
// sorting order and then hierarchy order (later siblings are on top). A click is a pointer down
// and up on the same button; a slider follows the pointer while it is held.
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

class Button;
class Slider;
class Behaviour;

class EventSystem : public Service {
public:
    explicit EventSystem(Engine& engine);

    Vec2 screenSize{1280.f, 720.f};
    void SetScreenSize(Vec2 s) { screenSize = s; }

    // The control (Button or Slider) under a screen point (y up from the bottom), or nullptr.
    Behaviour* HitTest(Vec2 screenPoint) const;
    void PointerDown(Vec2 screenPoint);
    void PointerMove(Vec2 screenPoint);
    void PointerUp(Vec2 screenPoint);

    // The active, usable button or slider carrying a binding with this label, or nullptr.
    Button* FindButton(std::string_view label) const;
    Slider* FindSlider(std::string_view label) const;
    // Every active button and slider, in hit order (topmost first).
    void Controls(std::vector<Behaviour*>& out) const;

private:
    Engine& engine_;
    Behaviour* pressed_ = nullptr;
};

}  // namespace eng
