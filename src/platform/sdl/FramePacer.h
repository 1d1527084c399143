#pragma once
#include "platform/EngineInternal.h"
// Paces frames to the application's target rate when vsync cannot (Xvfb, software GL, a driver
// that refuses a swap interval), and measures each frame's real length for the game clock.
#include <algorithm>

namespace eng::sdl {

class FramePacer {
public:
    // A frame never counts for more than this, so a stall (window drag, breakpoint) does not
    // fling the game forward.
    static constexpr double kMaxFrameSeconds = 0.1;

    // When the next frame may start, for a frame that started at `lastStart`. With vsync doing
    // the pacing, or no positive target, it may start at once.
    static double NextStart(double lastStart, int targetFps, bool vsynced) {
        if (vsynced || targetFps <= 0) return lastStart;
        return lastStart + 1.0 / targetFps;
    }

    // The length of the frame that ends at `now` (the first frame reads as one target frame).
    float FrameSeconds(double now, int targetFps) {
        double dt = started_ ? now - last_ : 1.0 / std::max(1, targetFps);
        last_ = now;
        started_ = true;
        return static_cast<float>(std::clamp(dt, 1e-4, kMaxFrameSeconds));
    }
    double lastStart() const { return last_; }
    bool started() const { return started_; }

private:
    double last_ = 0.0;
    bool started_ = false;
};

}  // namespace eng::sdl
