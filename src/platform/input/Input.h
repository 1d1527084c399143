#pragma once
// Input as behaviours read it: touches, the accelerometer, the "Horizontal" axis, keys and the
// back key. Backends and the input script feed it through InputSystem's injection calls.
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};  // screen pixels, y up from the bottom
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Escape, LeftArrow, RightArrow, UpArrow, DownArrow, A, D, S, W, C, Space, Return, F11, F12 };

struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    // Relative to the calibration (raw device reading when never calibrated), in g.
    static Vec3 acceleration();
    static void CalibrateAccelerometer();  // the current reading becomes level
    static void ResetCalibration();
    // "Horizontal": keys, game controller stick, or an injected value; -1..1. Unknown names: 0.
    static float GetAxis(std::string_view name);
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);  // went down during this frame
    static bool GetKeyUp(KeyCode k);
};

// The state behind Input, and its injection API.
class InputSystem : public Service {
public:
    explicit InputSystem(Engine& engine);

    void BeginFrame() override;

    // Injection (backends, the input script, tests). Take effect in the frame they arrive in.
    void InjectKey(KeyCode k, bool down);
    void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
    void InjectAccelerometer(Vec3 raw);
    void SetAxis(std::string_view name, float value);  // overrides the keys until set back to 0
    void SetControllerAxis(float horizontal);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int i) const;
    Vec3 acceleration() const { return raw_ - calibration_; }
    void Calibrate();
    void ResetCalibration();
    float GetAxis(std::string_view name) const;
    bool GetKey(KeyCode k) const;
    bool GetKeyDown(KeyCode k) const;
    bool GetKeyUp(KeyCode k) const;

private:
    static constexpr int kKeys = 16;
    bool down_[kKeys] = {};
    bool pressedThisFrame_[kKeys] = {};
    bool releasedThisFrame_[kKeys] = {};
    std::vector<Touch> touches_;
    std::vector<Touch> incoming_;
    Vec3 raw_{0.f};
    Vec3 calibration_{0.f};
    bool calibrated_ = false;
    float injectedAxis_ = 0.f;
    float controllerAxis_ = 0.f;
};

}  // namespace eng
