#pragma once
// Input as behaviours read it: touches, the accelerometer, the "Horizontal" axis, keys and the
// back key (Escape). Backends and the input script feed it through InputSystem's injection
// calls, which take effect at once for the frame they arrive in; the per-frame parts (keys
// down/up this frame, touch phases) age when the frame ends.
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

// "Escape", "LeftArrow", ... as written in the enum (any case; "Back" is Escape). None if unknown.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode k);

struct Input {
    static int touchCount();
    static Touch GetTouch(int index);
    // Relative to the calibration (raw device reading when never calibrated), in g: a phone
    // lying flat reads (0, 0, -1).
    static Vec3 acceleration();
    static void CalibrateAccelerometer();  // the current pose becomes level
    // How many readings the accelerometer has delivered so far: a count that stands still
    // means no sensor is talking (none there, or its permission refused).
    static long long accelerometerReadings();
    // A motion sensor was found (a phone or tablet): tilt steers with the accelerometer.
    // Without one (a desktop) the "Horizontal" axis stands in for the tilt, as it does inside
    // a development editor.
    static bool motionSensorFound();
    static void ResetCalibration();
    // "Horizontal": keys, game controller stick, or an injected value; -1..1. Unknown names: 0.
    static float GetAxis(std::string_view name);
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);  // went down during this frame
    static bool GetKeyUp(KeyCode k);
    static bool backKeyDown() { return GetKeyDown(KeyCode::Escape); }
};

// The state behind Input, and its injection API.
class InputSystem : public Service {
public:
    static constexpr const char* kHorizontal = "Horizontal";
    static constexpr int kMaxTouches = 10;
    static constexpr float kStickDeadZone = 0.19f;

    explicit InputSystem(Engine& engine);

    void EndFrame() override;

    // Injection (backends, the input script, tests).
    void InjectKey(KeyCode k, bool down);
    // A finger's began / moved / ended within one frame keeps each phase visible for a frame:
    // an end right after a begin shows the next frame.
    void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
    // In g (a sensor reporting m/s² divides by standard gravity first).
    void InjectAccelerometer(Vec3 raw);
    // Overrides keys and stick until set back to 0. Only "Horizontal" is known.
    void SetAxis(std::string_view name, float value);
    void SetControllerAxis(float horizontal);

    // What is held, for a stretch of play recorded or played back (InputTape): keys, axes, the
    // raw motion reading and its calibration. Setting it raises no this-frame flag.
    struct Held {
        unsigned keys = 0;  // bit k: KeyCode k
        float axis = 0.f;
        float stick = 0.f;
        Vec3 raw{0.f, 0.f, -1.f};
        Vec3 calibration{0.f};
    };
    Held held() const;
    void SetHeld(const Held& h);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    Touch GetTouch(int i) const;
    Vec3 acceleration() const { return raw_ - calibration_; }
    long long accelerometerReadings() const { return readings_; }
    // Backends and hosts say so when they open a motion sensor.
    void SetMotionSensorFound(bool found) { motionSensor_ = found; }
    bool motionSensorFound() const { return motionSensor_; }
    void Calibrate();
    void ResetCalibration();
    float GetAxis(std::string_view name) const;
    bool GetKey(KeyCode k) const;
    bool GetKeyDown(KeyCode k) const;
    bool GetKeyUp(KeyCode k) const;

private:
    static constexpr int kKeys = 16;
    void Apply(const Touch& t);
    Engine& engine_;
    bool down_[kKeys] = {};
    bool pressedThisFrame_[kKeys] = {};
    bool releasedThisFrame_[kKeys] = {};
    std::vector<Touch> touches_;
    std::vector<Touch> incoming_;  // phases that wait for the next frame
    Vec3 raw_{0.f, 0.f, -1.f};
    long long readings_ = 0;
    bool motionSensor_ = false;
    Vec3 calibration_{0.f};
    float injectedAxis_ = 0.f;
    float controllerAxis_ = 0.f;
};

}  // namespace eng
