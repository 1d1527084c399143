#pragma once
// The desktop's keys and a game controller's buttons, bound to the run's on-screen controls by
// their binding labels: steering, braking and the camera switch.
#include "platform/input/ControlBindings.h"

namespace scenes {

eng::ControlBindings DesktopControls();

}  // namespace scenes
