#pragma once
#include "platform/EngineInternal.h"
// The master bus's last stage: a look-ahead peak limiter. The bus is mixed in floats, so a loud
// moment (a skid, a hit and the engine at once) adds up past full scale; the limiter turns the
// whole mix down just before such a peak, by no more than the peak needs, and lets it come back
// up over a tenth of a second, so what reaches the device never goes past the ceiling.
// It holds its state in fixed arrays: the audio thread calls it with no allocation.
#include <array>
#include <cstdint>

namespace eng {

class Limiter {
public:
    static constexpr int kMaxChannels = 2;
    // 1.5 ms at 44.1 kHz: long enough to turn down smoothly before a peak, short enough to hear
    // nothing of the delay.
    static constexpr int kLookAhead = 64;
    static constexpr float kCeiling = 0.891f;  // -1 dBFS

    explicit Limiter(int sampleRate = 44100, int channels = 2);

    // In place, interleaved: `frames` frames of the channel count given at construction. The
    // output is the input kLookAhead frames late, turned down where it would pass kCeiling.
    void Process(float* samples, int frames);

    float gain() const { return gain_; }
    int channels() const { return channels_; }

private:
    int channels_;
    float attack_, release_;
    float gain_ = 1.f;
    int at_ = 0;  // ring position: the oldest frame, about to leave
    std::array<float, kLookAhead * kMaxChannels> delay_{};
    // The least gain any frame in the window needs, kept as a queue of the frames that could
    // still be the least (each needing less than the ones before it), so finding it costs the
    // same however long the look-ahead.
    struct Need {
        float gain;
        std::int64_t frame;
    };
    static constexpr int kWindow = kLookAhead + 1;  // the frames in the delay and the new one
    std::array<Need, kWindow> needs_{};
    int head_ = 0, count_ = 0;
    std::int64_t frame_ = 0;
};

}  // namespace eng
