/*
 * Lists which input works which on-screen control, in rows of key, pad button and label. Each row
 * fills one of the two inputs and leaves the other as None, so a control with several inputs has
 * several rows.
 */
#include "scenes/DesktopControls.h"

namespace scenes {
namespace {

// These are matched as text, so they must equal the buttons' binding labels.
constexpr const char* kSteerLeft = "GameController.Btn_Turn_Down(-1)";
constexpr const char* kSteerRight = "GameController.Btn_Turn_Down(1)";
constexpr const char* kBrake = "GameController.StartSkiding(true)";
constexpr const char* kCamera = "GameController.Btn_CameraSwith";

}  // namespace

eng::ControlBindings DesktopControls() {
    using eng::KeyCode;
    using eng::PadButton;
    return {
        {KeyCode::LeftArrow, PadButton::None, kSteerLeft},
        {KeyCode::A, PadButton::None, kSteerLeft},
        {KeyCode::RightArrow, PadButton::None, kSteerRight},
        {KeyCode::D, PadButton::None, kSteerRight},
        {KeyCode::Space, PadButton::None, kBrake},
        {KeyCode::S, PadButton::None, kBrake},
        {KeyCode::None, PadButton::X, kBrake},
        {KeyCode::C, PadButton::None, kCamera},
        {KeyCode::None, PadButton::RightShoulder, kCamera},
        {KeyCode::None, PadButton::LeftShoulder, kCamera},
    };
}

}  // namespace scenes
