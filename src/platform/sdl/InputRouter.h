#pragma once
#include "platform/EngineInternal.h"
// SDL events to the engine's input: keys and the key-bound controls, the mouse as a touch and
// a pointer, real touches, game controllers (stick, confirm, back, bound buttons, focus moves)
// and the accelerometer.
#include <cstdint>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/input/ControlBindings.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;
typedef struct _SDL_Sensor SDL_Sensor;

namespace eng {
class Engine;
}  // namespace eng

namespace eng::sdl {

class InputRouter {
public:
    InputRouter();
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Opens the controllers already plugged in and an accelerometer if the device has one.
    void OpenDevices(Engine& engine);
    // Window size in points and drawable size in pixels (they differ on high-DPI screens).
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    void Handle(Engine& engine, const SDL_Event& e);
    // Per frame, before the engine's input phase: forgets a focus that went away.
    void BeginFrame(Engine& engine);

    // The control the game controller points at, shown with a highlight; nullptr when the
    // mouse or touch was used last.
    Behaviour* focused() const { return showFocus_ ? focused_.Get() : nullptr; }

private:
    Vec2 ToScreen(float x, float y) const;  // window points, y down -> pixels, y up
    Vec2 FingerToScreen(float nx, float ny) const;
    bool HandleAdvert(Engine& engine, const SDL_Event& e);
    void Key(Engine& engine, int sdlKey, bool down, bool repeat);
    void Pad(Engine& engine, int sdlButton, bool down);
    void Bound(Engine& engine, KeyCode key, PadButton pad, bool down);
    void MoveFocus(Engine& engine, int step);
    void NudgeFocusedSlider(int step);
    int FingerSlot(std::int64_t id, bool create);

    std::vector<SDL_GameController*> pads_;
    std::vector<Behaviour*> controls_;
    SDL_Sensor* accel_ = nullptr;
    int windowW_ = 1, windowH_ = 1, drawW_ = 1, drawH_ = 1;
    bool mouseDown_ = false;
    std::int64_t fingers_[5];
    // A handle: the focused control may be destroyed between two presses of the pad.
    eng::Handle<Behaviour> focused_;
    bool showFocus_ = false;
    float stick_ = 0.f;
};

}  // namespace eng::sdl
