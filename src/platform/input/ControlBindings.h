#pragma once
// Which UI control a desktop key or a game-controller button works, named by the label of the
// control's click binding ("Class.Method(ARG)"). The game supplies the table; the window
// backend presses the control while the key is held and releases it after.
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace eng {

enum class PadButton { None, A, B, X, Y, LeftShoulder, RightShoulder, Start, Back };

struct ControlBinding {
    KeyCode key = KeyCode::None;       // or
    PadButton pad = PadButton::None;
    std::string pressLabel;            // binding run when the key goes down
    std::string releaseLabel;          // binding run when it comes up (may be empty)
};

using ControlBindings = std::vector<ControlBinding>;

}  // namespace eng
