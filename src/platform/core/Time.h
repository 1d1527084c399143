#pragma once
// Game time. The frame loop sets these; behaviours only read them (timeScale is also written,
// it is the run's pause switch). Inside a fixed step, deltaTime reads the fixed step length.
#include <cstdint>

namespace eng {

struct Time {
    static inline float timeScale = 1.f;
    static inline float deltaTime = 0.f;          // scaled frame time (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0.f;
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0.0;              // game time: sum of scaled frame times
    static inline double unscaledTime = 0.0;      // real time since start, as the loop counts it
    static inline std::int64_t frameCount = 0;
    static inline bool inFixedStep = false;

    static void Reset() {
        timeScale = 1.f;
        deltaTime = unscaledDeltaTime = 0.f;
        fixedDeltaTime = 0.02f;
        time = unscaledTime = 0.0;
        frameCount = 0;
        inFixedStep = false;
    }
};

}  // namespace eng
