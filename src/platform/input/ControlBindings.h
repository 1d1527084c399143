#pragma once
// Which UI control a desktop key or a game-controller button works, named by a label of one of
// the control's bindings ("Class.Method(ARG)"). The game supplies the table; the window backend
// holds the control down while the key is held (its pointer-down bindings run), and lets go
// when the key comes up (its pointer-up bindings, then its click bindings).
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace eng {

enum class PadButton { None, A, B, X, Y, LeftShoulder, RightShoulder, Start, Back };

struct ControlBinding {
    KeyCode key = KeyCode::None;       // or
    PadButton pad = PadButton::None;
    std::string label;                 // finds the control (EventSystem::FindButton)
};

using ControlBindings = std::vector<ControlBinding>;

}  // namespace eng
