/*
 * Turns SDL events into engine input along two paths: raw state goes to the InputSystem, while
 * presses on controls go to the EventSystem and bound keys and buttons to KeyBindings. Handle is
 * the entry point and offers each event to HandleAdvert first, which swallows most input while an
 * advert shows. Positions become pixels with y up, using the sizes from SetSizes, so those must be
 * current before pointer events arrive. The mouse flag, the finger slots and the focus handle
 * carry state between events, pairing releases with their presses; BeginFrame drops a focus that
 * is gone.
 */
#include "platform/sdl/InputRouter.h"

#include "platform/input/KeyBindings.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/ads/AdSdk.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/sdl/AdOverlayView.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UI.h"

namespace eng::sdl {
namespace {

// Divides SDL's m/s^2 down to g: a reading of 4.903325 has a magnitude of 0.5 g.
constexpr float kStandardGravity = 9.80665f;

// The Android back button shares Escape and the keypad Enter shares Return. A key not listed gives
// None, which callers drop.
KeyCode ToKeyCode(int sym) {
    switch (sym) {
        case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_a: return KeyCode::A;
        case SDLK_d: return KeyCode::D;
        case SDLK_s: return KeyCode::S;
        case SDLK_w: return KeyCode::W;
        case SDLK_c: return KeyCode::C;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F12: return KeyCode::F12;
        default: return KeyCode::None;
    }
}

// A button not listed gives None, and Pad still passes that on to Bound.
PadButton ToPadButton(int b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        default: return PadButton::None;
    }
}

// Pointer ids: fingers take the first ones (the mouse is finger 0); each key binding has one
// of its own after them, then the game controller's A on the focused control, so holding a key
// and touching the screen never share a press, and two of them on one control count as two.
constexpr int kFingerPointers = EventSystem::kFingerPointers;
constexpr int kPadFocusPointer = EventSystem::kPadFocusPointer;

}  // namespace

// -1 marks a free finger slot. The array has no initializer of its own, so FingerSlot relies on
// this fill. The reserve is a starting capacity, not a limit.
InputRouter::InputRouter() {
    std::fill(std::begin(fingers_), std::end(fingers_), -1);
    controls_.reserve(64);
}

// Closes the handles this class opened, so it has to run while SDL is still up.
InputRouter::~InputRouter() {
    for (SDL_GameController* p : pads_) SDL_GameControllerClose(p);
    if (accel_) SDL_SensorClose(accel_);
}

// Needs SDL's controller and sensor subsystems started. A device count that comes back negative,
// as SDL reports an error, simply skips its loop.
void InputRouter::OpenDevices(Engine& engine) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i))
            if (SDL_GameController* p = SDL_GameControllerOpen(i)) pads_.push_back(p);
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        // The first accelerometer that opens is kept. One that fails to open leaves accel_ null
        // and the search goes on.
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        accel_ = SDL_SensorOpen(i);
        if (accel_) {
            // A real accelerometer means a real device: the game steers by tilt, not the editor axis.
            engine.Get<InputSystem>().SetMotionSensorFound(true);
            Log::Info(std::string("Accelerometer found: ") + SDL_SensorGetName(accel_));
            break;
        }
    }
}

// Sizes are held to at least 1, so a window reporting 0 can't make ToScreen divide by zero.
void InputRouter::SetSizes(int ww, int wh, int dw, int dh) {
    windowW_ = std::max(1, ww);
    windowH_ = std::max(1, wh);
    drawW_ = std::max(1, dw);
    drawH_ = std::max(1, dh);
}

// Scales points to pixels, then flips y. With an 800x600 window and a 1600x1200 drawable, (200,
// 150) becomes (400, 900).
Vec2 InputRouter::ToScreen(float x, float y) const {
    float sx = static_cast<float>(drawW_) / windowW_, sy = static_cast<float>(drawH_) / windowH_;
    return Vec2(x * sx, static_cast<float>(drawH_) - y * sy);
}

// SDL gives finger positions as fractions of the window from its top left, so the drawable size is
// enough: (0.25, 0.25) on 1600x1200 is (400, 900).
Vec2 InputRouter::FingerToScreen(float nx, float ny) const {
    return Vec2(nx * drawW_, (1.f - ny) * drawH_);
}

// Looks for the id before a free slot, so a finger keeps its number until it lifts. With ids 7 and
// 9 in slots 0 and 1, lifting 7 leaves 9 in slot 1 and the next finger takes 0. Returns -1 for an
// unknown finger when not creating, or when the slots are full. kFingerPointers must not exceed
// the length of fingers_.
int InputRouter::FingerSlot(std::int64_t id, bool create) {
    for (int i = 0; i < kFingerPointers; ++i)
        if (fingers_[i] == id) return i;
    if (!create) return -1;
    for (int i = 0; i < kFingerPointers; ++i)
        if (fingers_[i] == -1) {
            fingers_[i] = id;
            return i;
        }
    return -1;
}

// Callers name either a key or a pad button and pass None for the other.
void InputRouter::Bound(Engine& engine, KeyCode key, PadButton pad, bool down) {
    engine.Get<KeyBindings>().Handle(key, pad, down);
}

// A key goes two ways: its state to the input system, and the same press or release to the
// bindings.
void InputRouter::Key(Engine& engine, int sym, bool down, bool repeat) {
    KeyCode k = ToKeyCode(sym);
    // Held keys repeat; the game wants the press and the release only.
    if (k == KeyCode::None || repeat) return;
    engine.Get<InputSystem>().InjectKey(k, down);
    Bound(engine, k, PadButton::None, down);
}

// Asks for the controls anew on each move, because the raw pointers in controls_ may not outlive
// it; just focused_, a handle, is kept.
void InputRouter::MoveFocus(Engine& engine, int step) {
    engine.Get<EventSystem>().Controls(controls_);
    if (controls_.empty()) {
        focused_ = nullptr;
        return;
    }
    auto it = std::find(controls_.begin(), controls_.end(), focused_.Get());
    int n = static_cast<int>(controls_.size());
    // A focus not in the list starts at the first control, whatever the step. Adding n keeps the
    // remainder from going negative: with 4 controls, stepping -1 from 0 gives (0 - 1 + 4) % 4 =
    // 3.
    int i = it == controls_.end() ? 0 : (static_cast<int>(it - controls_.begin()) + step + n) % n;
    focused_ = controls_[i];
    showFocus_ = true;
}

// Whole-number sliders move by 1, others by a tenth of their range: from -20 to 20 that is 4 a
// press.
void InputRouter::NudgeFocusedSlider(int step) {
    auto* s = dynamic_cast<Slider*>(focused_.Get());
    if (!s || !s->interactable) return;
    float range = s->maxValue - s->minValue;
    float d = s->wholeNumbers ? 1.f : range * 0.1f;
    s->SetValue(s->value() + d * static_cast<float>(step));
}

// Cases that return have used up the button; those that break pass it on to Bound at the end.
void InputRouter::Pad(Engine& engine, int sdlButton, bool down) {
    InputSystem& input = engine.Get<InputSystem>();
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            if (down) MoveFocus(engine, -1);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down) MoveFocus(engine, 1);
            return;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: {
            if (!down) return;
            int step = sdlButton == SDL_CONTROLLER_BUTTON_DPAD_LEFT ? -1 : 1;
            // A slider takes left and right even when it is not interactable, so up and down are
            // the way off it.
            if (dynamic_cast<Slider*>(focused_.Get())) NudgeFocusedSlider(step);
            else MoveFocus(engine, step);
            return;
        }
        case SDL_CONTROLLER_BUTTON_A: {
            // A is a finger on the focused control: a hold control runs its press and release,
            // and letting go on it is a click, as with a key.
            EventSystem& es = engine.Get<EventSystem>();
            // With the highlight hidden, after a touch or click, A is left to the bindings.
            if (auto* b = dynamic_cast<Button*>(focused_.Get()); down && b && showFocus_) {
                es.ControlDown(*b, kPadFocusPointer);
                return;
            }
            // The release goes by what the pointer holds, not by the focus, which the D-pad may
            // have moved while A was down.
            if (auto* b = dynamic_cast<Button*>(es.held(kPadFocusPointer)); !down && b) {
                es.ControlUp(*b, kPadFocusPointer);
                return;
            }
            break;
        }
        case SDL_CONTROLLER_BUTTON_B:
            // Sets the Escape key state only; unlike a real Escape in Key, it does not go through
            // Bound.
            input.InjectKey(KeyCode::Escape, down);
            return;
        default:
            break;
    }
    Bound(engine, KeyCode::None, ToPadButton(sdlButton), down);
}

void InputRouter::BeginFrame(Engine& /*engine*/) {
    // The focused control may have been hidden or destroyed since the pad last moved it.
    if (Behaviour* f = focused_.Get(); f && f->isActiveAndEnabled()) return;
    // With the handle empty, the next D-pad move starts from the first control. A touch only hides
    // the highlight, so after one the focus goes on from where it was.
    focused_.Reset();
    showFocus_ = false;
}

// True means the event is used up and Handle stops. Types not listed, such as stick motion, sensor
// readings and controllers coming or going, return false and are handled as usual.
bool InputRouter::HandleAdvert(Engine& engine, const SDL_Event& e) {
    AdSdk* sdk = engine.Find<AdSdk>();
    if (!sdk || !sdk->overlay().showing) return false;
    // The advert covers the game: nothing reaches it, as on a phone, so no press or key is left
    // half-seen when the game resumes.
    Vec2 screen(static_cast<float>(drawW_), static_cast<float>(drawH_));
    // Releases still reach the game's input state (not its controls, which the advert let go
    // of as it opened), so no key, mouse button or finger stays down once it closes.
    InputSystem& input = engine.Get<InputSystem>();
    switch (e.type) {
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                AdOverlayRelease(*sdk, p, screen);
                // mouseDown_ is set only by a press Handle let through, so a click made wholly on
                // the advert ends no touch in the game.
                if (mouseDown_) input.InjectTouch(0, TouchPhase::Ended, p);
                mouseDown_ = false;
            }
            return true;
        case SDL_FINGERUP: {
            Vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
            AdOverlayRelease(*sdk, p, screen);
            // Looked up without creating: a finger that landed on the advert has no slot and ends
            // nothing.
            if (int slot = FingerSlot(static_cast<std::int64_t>(e.tfinger.fingerId), false); slot >= 0) {
                input.InjectTouch(slot, TouchPhase::Ended, p);
                fingers_[slot] = -1;
            }
            return true;
        }
        case SDL_KEYUP:
            if (KeyCode k = ToKeyCode(e.key.keysym.sym); k != KeyCode::None) input.InjectKey(k, false);
            return true;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) sdk->Close();
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_A) sdk->Close();
            return true;
        case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEMOTION: case SDL_FINGERDOWN: case SDL_FINGERMOTION:
        case SDL_CONTROLLERBUTTONUP:
            return true;
        default:
            return false;
    }
}

void InputRouter::Handle(Engine& engine, const SDL_Event& e) {
    if (HandleAdvert(engine, e)) return;
    InputSystem& input = engine.Get<InputSystem>();
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(engine, e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also makes mouse events out of touches. They are skipped here because the finger
            // events already cover them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            EventSystem& es = engine.Get<EventSystem>();
            showFocus_ = false;
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                mouseDown_ = true;
                es.PointerDown(p, 0);
                input.InjectTouch(0, TouchPhase::Began, p);
            } else if (mouseDown_) {
                // A release whose press was swallowed by an advert never gets here, so each end
                // has its beginning.
                mouseDown_ = false;
                es.PointerUp(p, 0);
                input.InjectTouch(0, TouchPhase::Ended, p);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // Motion counts only as a drag; hovering sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            Vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            engine.Get<EventSystem>().PointerMove(p, 0);
            input.InjectTouch(0, TouchPhase::Moved, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a touch down may claim a slot. Later events of a finger that got none, because
            // all were taken or it landed on an advert, are dropped.
            int slot = FingerSlot(static_cast<std::int64_t>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            Vec2 p = FingerToScreen(e.tfinger.x, e.tfinger.y);
            EventSystem& es = engine.Get<EventSystem>();
            showFocus_ = false;
            // Every finger is its own pointer, so steering and braking can be held together.
            if (e.type == SDL_FINGERDOWN) {
                input.InjectTouch(slot, TouchPhase::Began, p);
                es.PointerDown(p, slot);
            } else if (e.type == SDL_FINGERMOTION) {
                input.InjectTouch(slot, TouchPhase::Moved, p);
                es.PointerMove(p, slot);
            } else {
                input.InjectTouch(slot, TouchPhase::Ended, p);
                es.PointerUp(p, slot);
                // Freed last, once the end has been reported under this slot; left taken, it would
                // be lost to later touches.
                fingers_[slot] = -1;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, as opening needs; on removal it is an instance id,
            // hence the different lookup below.
            if (SDL_GameController* p = SDL_GameControllerOpen(e.cdevice.which)) {
                pads_.push_back(p);
                Log::Info(std::string("Game controller connected: ") + (SDL_GameControllerName(p) ? SDL_GameControllerName(p) : "unnamed"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            for (auto it = pads_.begin(); it != pads_.end(); ++it)
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    SDL_GameControllerClose(*it);
                    pads_.erase(it);
                    // No more axis events come from a pad that is gone, so its last steering value
                    // would stay held without this.
                    stick_ = 0.f;
                    input.SetControllerAxis(0.f);
                    // The erase has invalidated the iterator, so the loop must not go on.
                    break;
                }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis runs from -32768 to 32767, so full left divides to slightly below -1 and
            // the clamp brings it back.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The input system applies the dead zone.
                stick_ = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
                input.SetControllerAxis(stick_);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            Pad(engine, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_SENSORUPDATE:
            // accel_ is tested first, as there is no instance id to ask for without an open
            // sensor.
            if (accel_ && e.sensor.which == SDL_SensorGetInstanceID(accel_)) {
                // SDL reports m/s^2 with gravity pushing back; the game reads g with the
                // reading's sign as the player feels the tilt.
                const float* d = e.sensor.data;
                // A reading of (0, 9.80665, 0) is passed on as (0, -1, 0).
                input.InjectAccelerometer(Vec3(-d[0], -d[1], -d[2]) / kStandardGravity);
            }
            break;
        default:
            break;
    }
}

}  // namespace eng::sdl
