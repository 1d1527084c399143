#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace eng {

Limiter::Limiter(int sampleRate, int channels) : channels_(std::clamp(channels, 1, kMaxChannels)) {
    // The gain gets within a thousandth of what the loudest frame ahead needs by the time that
    // frame leaves the delay; the clamp below takes care of the rest.
    attack_ = 1.f - std::exp(std::log(1e-3f) / static_cast<float>(kLookAhead));
    const float releaseSeconds = 0.1f;
    release_ = 1.f - std::exp(-1.f / (releaseSeconds * static_cast<float>(std::max(sampleRate, 1))));
}

void Limiter::Process(float* samples, int frames) {
    for (int f = 0; f < frames; ++f) {
        float* frame = samples + static_cast<std::ptrdiff_t>(f) * channels_;
        float peak = 0.f;
        for (int c = 0; c < channels_; ++c) {
            float x = frame[c];
            if (!std::isfinite(x)) x = 0.f;  // one bad voice must not silence the bus for good
            frame[c] = x;
            peak = std::max(peak, std::abs(x));
        }
        // The window is every frame in the delay, the one leaving now included, and the new one.
        const float need = peak > kCeiling ? kCeiling / peak : 1.f;
        while (count_ > 0 && needs_[static_cast<std::size_t>((head_ + count_ - 1) % kWindow)].gain >= need) --count_;
        needs_[static_cast<std::size_t>((head_ + count_) % kWindow)] = {need, frame_};
        ++count_;
        while (needs_[static_cast<std::size_t>(head_)].frame < frame_ - kLookAhead) {
            head_ = (head_ + 1) % kWindow;
            --count_;
        }
        const float target = needs_[static_cast<std::size_t>(head_)].gain;
        ++frame_;
        gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
        for (int c = 0; c < channels_; ++c) {
            float& slot = delay_[static_cast<std::size_t>(at_ * channels_ + c)];
            const float out = std::clamp(slot * gain_, -kCeiling, kCeiling);
            slot = frame[c];
            frame[c] = out;
        }
        at_ = (at_ + 1) % kLookAhead;
    }
}

}  // namespace eng
