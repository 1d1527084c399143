#pragma once
#include "platform/EngineInternal.h"
// Holds the frame rate by the size of the 3D pass. After each second of frames it was told of
// (their own periods added up, so a level drawn in turns with another judges its own frames): when frames missed the display's rate it steps the 3D frame down, and when every
// frame came in time with work to spare it steps back up, within the level's bounds. The UI is
// drawn at the window's size whatever this says.
//
// Two clocks feed it. The period between frames shows a miss wherever the time goes (a browser's
// GPU process included); the busy part of a frame (the period less any pacing wait) shows the
// room left where frames are paced and the period alone always reads on time. A step up that is
// undone within a few seconds waits twice as long before the next try, so a frame that fits at
// neither of two sizes settles on the smaller instead of swinging between them.
#include <algorithm>

namespace eng::sdl {

class DynamicResolution {
public:
    static constexpr int kSteps = 6;              // sizes from the budget (0) down to the floor
    static constexpr double kWindowSeconds = 1.0;  // frames judged together
    static constexpr double kStallSeconds = 0.25;  // a frame this long is a stall (a load, a drag)
    static constexpr double kMissFactor = 1.2;     // a period this much over the display's is a miss
    static constexpr double kMissShare = 0.1;      // this share of missed frames steps down
    static constexpr double kRoomFactor = 0.7;     // busy under this share of the period has room
    static constexpr double kFirstHoldSeconds = 2.0, kLongestHoldSeconds = 32.0;

    // The linear share of the level's pixel budget at a step: 1 at the top, `floor` at the bottom.
    static float ShareAt(int step, float floor) {
        const float t = static_cast<float>(std::clamp(step, 0, kSteps - 1)) / static_cast<float>(kSteps - 1);
        return 1.f + (std::clamp(floor, 0.05f, 1.f) - 1.f) * t;
    }

    // One finished frame: seconds since the previous frame began, and the part of them spent
    // working. `displayPeriod` is the display's frame time (1 / refresh rate).
    void Frame(double now, double period, double busy, double displayPeriod) {
        if (period > kStallSeconds) return;  // no size of the 3D pass would have saved it
        windowSeconds_ += period;
        ++frames_;
        if (period > displayPeriod * kMissFactor) ++misses_;
        if (busy > displayPeriod * kRoomFactor) ++tight_;
        if (windowSeconds_ < kWindowSeconds) return;
        Judge(now);
        windowSeconds_ = 0.0;
        frames_ = misses_ = tight_ = 0;
    }

    int step() const { return step_; }

private:
    void Judge(double now) {
        if (frames_ == 0) return;
        if (static_cast<double>(misses_) > static_cast<double>(frames_) * kMissShare) {
            if (step_ < kSteps - 1) {
                // Undoing a recent step up: the larger size does not fit, so wait longer next time.
                if (now - lastUp_ < hold_ + kWindowSeconds * 2.0) hold_ = std::min(hold_ * 2.0, kLongestHoldSeconds);
                ++step_;
            }
            lastDown_ = now;
        } else if (misses_ == 0 && tight_ == 0 && step_ > 0 && now - lastDown_ >= hold_) {
            --step_;
            lastUp_ = now;
        }
    }

    int step_ = 0;
    int frames_ = 0, misses_ = 0, tight_ = 0;
    double windowSeconds_ = 0.0;
    double lastDown_ = -1e9, lastUp_ = -1e9;
    double hold_ = kFirstHoldSeconds;
};

}  // namespace eng::sdl
