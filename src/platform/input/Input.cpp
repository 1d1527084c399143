/*
 * Collects keys, touches, tilt and axes from the backend and answers the game's questions about
 * them for the current frame. The static Input calls forward to the current engine's InputSystem,
 * which holds the state. Injected events change that state at once, except touch events that would
 * hide a phase from the game; those wait in a queue. EndFrame must run after the game has read the
 * frame, because it clears the key edges, drops finished touches and then applies the queue. When
 * an InputTape exists, live input passes through it first and is held back while the tape says so.
 */
#include "platform/input/Input.h"

#include "platform/input/InputTape.h"
#include "platform/text/Ascii.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// A name's index is its key code, so the order must follow KeyCode. The assertion below checks
// only the count.
constexpr const char* kKeyNames[] = {"None", "Escape", "LeftArrow", "RightArrow", "UpArrow", "DownArrow", "A", "D",
                                     "S",    "W",      "C",         "Space",      "Return",  "F11",       "F12"};
constexpr int kKeyCount = static_cast<int>(sizeof(kKeyNames) / sizeof(kKeyNames[0]));
static_assert(kKeyCount == static_cast<int>(KeyCode::F12) + 1, "every key code has a name");

// A phone lying flat, screen up.
constexpr Vec3 kLevel{0.f, 0.f, -1.f};

InputSystem& Sys() { return Engine::Current().Get<InputSystem>(); }

}  // namespace

// Case is ignored. The search starts at 1, so "None" and unknown names both end at KeyCode::None.
KeyCode KeyCodeFromName(std::string_view name) {
    if (EqualsNoCase(name, "Back")) return KeyCode::Escape;
    for (int i = 1; i < kKeyCount; ++i)
        if (EqualsNoCase(name, kKeyNames[i])) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

const char* KeyCodeName(KeyCode k) {
    int i = static_cast<int>(k);
    return i >= 0 && i < kKeyCount ? kKeyNames[i] : "None";
}

// ---------------------------------------------------------------- Input (static facade)

int Input::touchCount() { return Sys().touchCount(); }
Touch Input::GetTouch(int index) { return Sys().GetTouch(index); }
Vec3 Input::acceleration() { return Sys().acceleration(); }
long long Input::accelerometerReadings() { return Sys().accelerometerReadings(); }
bool Input::motionSensorFound() { return Sys().motionSensorFound(); }
void Input::CalibrateAccelerometer() { Sys().Calibrate(); }
void Input::ResetCalibration() { Sys().ResetCalibration(); }
float Input::GetAxis(std::string_view name) { return Sys().GetAxis(name); }
bool Input::GetKey(KeyCode k) { return Sys().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Sys().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Sys().GetKeyUp(k); }

// ---------------------------------------------------------------- InputSystem

static_assert(static_cast<int>(KeyCode::F12) < 16, "key tables hold every key code");

InputSystem::InputSystem(Engine& engine) : engine_(engine) {
    touches_.reserve(kMaxTouches);
    incoming_.reserve(kMaxTouches);
}

// The order matters. Finished touches go first, so a queued begin for the same finger finds no old
// entry. The rest then become Stationary, so a queued end is no longer put off by a Began phase.
void InputSystem::EndFrame() {
    std::fill(std::begin(pressedThisFrame_), std::end(pressedThisFrame_), false);
    std::fill(std::begin(releasedThisFrame_), std::end(releasedThisFrame_), false);
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    if (!incoming_.empty()) {
        // Apply may defer again (a begin, then an end): work from a copy of the queue's length.
        std::size_t n = incoming_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A copy, because Apply may append to the queue and move its storage. A tap that
            // begins and ends within one frame shows Began now; this loop then applies its end,
            // which the next frame sees as Ended.
            Touch t = incoming_[i];
            Apply(t);
        }
        // Only the entries just handled go; those deferred again sit behind them and wait for the
        // next EndFrame.
        incoming_.erase(incoming_.begin(), incoming_.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

// Edges come from changes of state, so a repeated down raises no second press. A press and release
// within one frame leaves both edges set and the key up.
void InputSystem::InjectKey(KeyCode k, bool down) {
    int i = static_cast<int>(k);
    if (i <= 0 || i >= kKeys) return;
    if (InputTape* tape = engine_.Find<InputTape>()) {
        // While the tape holds live input, keys change nothing here; only an Escape press is
        // reported to it.
        if (tape->holdsLive()) {
            if (k == KeyCode::Escape && down) tape->NoteLiveBack();
            return;
        }
        tape->Key(k, down);
    }
    // Both edge tests need the old state, so they must come before it is overwritten.
    if (down && !down_[i]) pressedThisFrame_[i] = true;
    if (!down && down_[i]) releasedThisFrame_[i] = true;
    down_[i] = down;
}

void InputSystem::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
    // Something already waits for this finger: keep the order.
    for (const Touch& t : incoming_)
        if (t.fingerId == fingerId) {
            if (incoming_.size() < 4 * kMaxTouches) incoming_.push_back({fingerId, position, phase});
            return;
        }
    Apply({fingerId, position, phase});
}

// Merges one event into the finger's entry, or defers it when the entry's phase this frame must
// still be seen. Each finger has at most one entry, found by its id.
void InputSystem::Apply(const Touch& in) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == in.fingerId; });
    auto defer = [&] {
        if (incoming_.size() < 4 * kMaxTouches) incoming_.push_back(in);
    };
    switch (in.phase) {
        case TouchPhase::Began:
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (it == touches_.end()) {
                // A finger we have not seen begins here, whatever the backend called it.
                if (static_cast<int>(touches_.size()) >= kMaxTouches) return;
                touches_.push_back({in.fingerId, in.position, TouchPhase::Began});
            } else if (it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
                defer();  // lifted and put down again within a frame
            } else {
                // A finger that moves in the frame it began keeps Began and takes the new
                // position, so the game does not miss the start.
                if (it->position != in.position && it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                it->position = in.position;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (it == touches_.end()) return;
            if (it->phase == TouchPhase::Began) {
                defer();  // the begin shows this frame, the end the next
            } else if (it->phase != TouchPhase::Ended && it->phase != TouchPhase::Canceled) {
                it->phase = in.phase;
                it->position = in.position;
            }
            break;
    }
}

// The tape may replace the reading. The count rises only for readings that are accepted, not for
// those held back.
void InputSystem::InjectAccelerometer(Vec3 raw) {
    if (InputTape* tape = engine_.Find<InputTape>()) {
        if (tape->holdsLive()) return;
        raw = tape->Tilt(raw);
    }
    raw_ = raw;
    ++readings_;
}

void InputSystem::SetAxis(std::string_view name, float value) {
    if (name != kHorizontal) return;
    // Only NaN differs from itself. It has to go before the clamp, whose comparisons would let it
    // through.
    if (!(value == value)) value = 0.f;
    value = std::clamp(value, -1.f, 1.f);
    if (InputTape* tape = engine_.Find<InputTape>()) {
        if (tape->holdsLive()) return;
        value = tape->Axis(value);
    }
    injectedAxis_ = value;
}

void InputSystem::SetControllerAxis(float horizontal) {
    if (!(horizontal == horizontal)) horizontal = 0.f;
    horizontal = std::clamp(horizontal, -1.f, 1.f);
    if (InputTape* tape = engine_.Find<InputTape>()) {
        if (tape->holdsLive()) return;
        horizontal = tape->Stick(horizontal);
    }
    controllerAxis_ = horizontal;
}

// Bit i of the mask stands for key code i, so code 2 sets the value 4. Bit 0, for None, stays
// unused.
InputSystem::Held InputSystem::held() const {
    Held h;
    for (int i = 1; i < kKeys; ++i)
        if (down_[i]) h.keys |= 1u << i;
    h.axis = injectedAxis_;
    h.stick = controllerAxis_;
    h.raw = raw_;
    h.calibration = calibration_;
    return h;
}

// Writes the state directly, past the tape, and raises no key edges: a key restored as down reads
// as held, not as newly pressed.
void InputSystem::SetHeld(const Held& h) {
    for (int i = 1; i < kKeys; ++i) down_[i] = (h.keys >> i) & 1u;
    injectedAxis_ = h.axis;
    controllerAxis_ = h.stick;
    raw_ = h.raw;
    calibration_ = h.calibration;
}

Touch InputSystem::GetTouch(int i) const {
    if (i < 0 || i >= touchCount()) return {};
    return touches_[i];
}

// Keeps the offset between the present pose and level. A reading of (0, 0.6, -0.8) stores (0, 0.6,
// 0.2); taking that away from the reading gives level again.
void InputSystem::Calibrate() {
    calibration_ = raw_ - kLevel;
}

void InputSystem::ResetCalibration() {
    calibration_ = Vec3(0.f);
}

// A non-zero injected axis overrides keys and stick. Opposite keys cancel to 0, which leaves the
// stick to decide. With left held and the stick at 0.5, the answer is -1; on equal strength the
// keys win.
float InputSystem::GetAxis(std::string_view name) const {
    if (name != kHorizontal) return 0.f;
    if (injectedAxis_ != 0.f) return injectedAxis_;
    float keys = 0.f;
    if (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) keys -= 1.f;
    if (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) keys += 1.f;
    float stick = std::fabs(controllerAxis_) > kStickDeadZone ? controllerAxis_ : 0.f;
    // Whichever device is pushed further wins, so a resting stick never cancels a held key.
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

bool InputSystem::GetKey(KeyCode k) const {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && down_[i];
}

// True from the press until EndFrame, even if the key has come up again in between.
bool InputSystem::GetKeyDown(KeyCode k) const {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && pressedThisFrame_[i];
}

bool InputSystem::GetKeyUp(KeyCode k) const {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && releasedThisFrame_[i];
}

}  // namespace eng
