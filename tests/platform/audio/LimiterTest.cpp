// The master bus's limiter: whatever adds up on the bus, nothing leaves it past the ceiling, and
// a mix that was never too loud leaves untouched (only late by the look-ahead).
#include "platform/audio/Limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

using eng::Limiter;

constexpr int kRate = 44100;
constexpr float kTau = 6.2831853f;

// `seconds` of stereo mix from a function of (time, channel).
std::vector<float> Mix(float seconds, const std::function<float(float, int)>& f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * kRate) * 2);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i / 2) / kRate, static_cast<int>(i % 2));
    return s;
}

// Runs the mix through in device-sized buffers, as the audio thread does.
void Feed(Limiter& lim, std::vector<float>& s, int buffer = 1024) {
    const int frames = static_cast<int>(s.size() / 2);
    for (int at = 0; at < frames; at += buffer) lim.Process(s.data() + at * 2, std::min(buffer, frames - at));
}

float Peak(const std::vector<float>& s) {
    float p = 0.f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

TEST(LimiterTest, NoLoudMixLeavesPastTheCeiling) {
    struct Case {
        const char* what;
        std::function<float(float, int)> mix;
    };
    const Case cases[] = {
        {"four full-scale voices in step", [](float t, int) { return 4.f * std::sin(kTau * 220.f * t); }},
        {"engine, skid, hit and music at once",
         [](float t, int c) {
             return 0.4f * std::sin(kTau * 100.f * t) + 0.4f * std::sin(kTau * 1750.f * t + c) +
                    (t > 0.3f && t < 0.5f ? 0.7f * std::sin(kTau * 80.f * t) : 0.f) + 0.15f * std::sin(kTau * 440.f * t);
         }},
        {"a click out of silence", [](float t, int) { return t > 0.25f && t < 0.2501f ? 3.f : 0.f; }},
        {"a square wave past full scale", [](float t, int) { return std::sin(kTau * 60.f * t) > 0.f ? 1.6f : -1.6f; }},
        {"a step to a loud DC", [](float t, int) { return t < 0.2f ? 0.1f : -2.5f; }},
        {"one loud channel only", [](float t, int c) { return c == 1 ? 2.f * std::sin(kTau * 3000.f * t) : 0.f; }},
        {"loudness rising and falling", [](float t, int) { return 3.f * std::sin(kTau * 2.f * t) * std::sin(kTau * 500.f * t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int buffer : {1, 64, 1024}) {
            Limiter lim(kRate, 2);
            std::vector<float> s = Mix(1.f, c.mix);
            Feed(lim, s, buffer);
            EXPECT_LE(Peak(s), Limiter::kCeiling) << "buffers of " << buffer;
        }
    }
}

TEST(LimiterTest, AQuietMixPassesUnchangedAndALoudOneComesBackUp) {
    Limiter lim(kRate, 2);
    auto quiet = [](float t, int c) { return 0.5f * std::sin(kTau * (300.f + 100.f * c) * t); };
    std::vector<float> s = Mix(0.5f, quiet);
    const std::vector<float> in = s;
    Feed(lim, s);
    for (std::size_t i = Limiter::kLookAhead * 2; i < s.size(); ++i)
        ASSERT_FLOAT_EQ(s[i], in[i - Limiter::kLookAhead * 2]) << i;

    // A loud second turns the gain down; half a second after it the gain is back near 1.
    std::vector<float> loud = Mix(1.f, [](float t, int) { return 3.f * std::sin(kTau * 200.f * t); });
    Feed(lim, loud);
    EXPECT_LT(lim.gain(), Limiter::kCeiling / 2.9f);
    std::vector<float> after = Mix(0.5f, quiet);
    Feed(lim, after);
    EXPECT_GT(lim.gain(), 0.98f);
    // Not squashed for good: the quiet mix is heard at its own level again.
    EXPECT_GT(Peak(std::vector<float>(after.end() - 4410, after.end())), 0.49f);
}

TEST(LimiterTest, ABadSampleIsDroppedWithoutSilencingTheBus) {
    Limiter lim(kRate, 1);
    std::vector<float> s(4000, 0.3f);
    s[100] = std::numeric_limits<float>::quiet_NaN();
    s[200] = std::numeric_limits<float>::infinity();
    lim.Process(s.data(), static_cast<int>(s.size()));
    for (float x : s) ASSERT_TRUE(std::isfinite(x));
    EXPECT_FLOAT_EQ(s.back(), 0.3f);
}

}  // namespace
