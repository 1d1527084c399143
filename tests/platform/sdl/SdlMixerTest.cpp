// The SDL mixer backend on SDL's dummy audio device (it consumes samples in real time, as a
// sound card would): clips play, loop, stop and report where they are.
#include "platform/sdl/SdlMixer.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The length is whole frames times channels: 0.1 s at 44100 Hz in stereo gives 4410 frames, 8820
// samples. A clip must outlive the calls that play it here, so the tests keep it in a local.
eng::AudioClip Tone(float seconds, int rate = 22050, int channels = 1) {
    eng::AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    c.channels = channels;
    c.samples.resize(static_cast<std::size_t>(seconds * rate) * channels);
    for (std::size_t i = 0; i < c.samples.size(); ++i) c.samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    return c;
}

class SdlMixer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        mixer = eng::sdl::OpenSdlMixer(why);
        if (!mixer) GTEST_SKIP() << "no dummy audio device: " << why;
    }
    void TearDown() override {
        mixer.reset();
    }
    void Wait(float seconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
        mixer->Advance(seconds);
    }
    testing_support::ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<eng::MixerBackend> mixer;
};

TEST_F(SdlMixer, AClipPlaysToItsEndAndALoopPlaysOn) {
    eng::AudioClip shortClip = Tone(0.15f), loop = Tone(0.1f, 44100, 2);
    int a = mixer->Start(shortClip, 1.f, false);
    int b = mixer->Start(loop, 0.5f, true);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer->IsPlaying(a));
    Wait(0.5f);
    EXPECT_FALSE(mixer->IsPlaying(a)) << "a 0.15 s clip is over after 0.5 s";
    EXPECT_TRUE(mixer->IsPlaying(b));
    EXPECT_GE(mixer->Position(b), 0.f);
    // After 0.5 s the 0.1 s loop has gone round several times, so the position must wrap, not add
    // up.
    EXPECT_LT(mixer->Position(b), 0.1f + 1e-3f);
    mixer->SetVolume(b, 0.2f);
    mixer->Stop(b);
    EXPECT_FALSE(mixer->IsPlaying(b));
    // Ids are not reused: the stopped voice stays stopped when another starts.
    int c = mixer->Start(shortClip, 1.f, false);
    EXPECT_NE(c, b);
    EXPECT_FALSE(mixer->IsPlaying(b));
    EXPECT_TRUE(mixer->IsPlaying(c));
}

TEST_F(SdlMixer, ManyVoicesAtOnceAllPlayAndAnEmptyClipDoesNot) {
    eng::AudioClip clip = Tone(1.f);
    std::vector<int> voices;
    for (int i = 0; i < 40; ++i) voices.push_back(mixer->Start(clip, 0.1f, false));
    // Checked without a Wait, well inside the 1 s clip, so a silent voice here was refused or cut
    // off by a later one.
    for (int v : voices) EXPECT_TRUE(mixer->IsPlaying(v));
    eng::AudioClip empty;
    EXPECT_EQ(mixer->Start(empty, 1.f, false), -1);
}

// The device plays a clip of its own rate where it lies: after Forget the samples can go (under
// the address sanitiser, a voice still reading them fails here) and the clip play again.
TEST_F(SdlMixer, AForgottenClipStopsItsVoicesOnlyAndCanBeFreedAndPlayedAgain) {
    eng::AudioClip music = Tone(1.f, 44100), other = Tone(1.f, 44100);
    const int plain = mixer->Start(music, 1.f, true);
    const int pitched = mixer->Start(music, 1.f, true);
    mixer->SetPitch(pitched, 1.5f);
    const int kept = mixer->Start(other, 1.f, true);
    Wait(0.05f);
    mixer->Forget(music);
    EXPECT_FALSE(mixer->IsPlaying(plain));
    EXPECT_FALSE(mixer->IsPlaying(pitched));
    EXPECT_TRUE(mixer->IsPlaying(kept));
    std::vector<float>().swap(music.samples);
    Wait(0.1f);
    music = Tone(0.5f, 44100);
    const int again = mixer->Start(music, 1.f, false);
    EXPECT_TRUE(mixer->IsPlaying(again));
    mixer->Forget(other);
    EXPECT_FALSE(mixer->IsPlaying(kept));
    mixer->Forget(other);  // twice, or never played: nothing to do
    Wait(0.1f);
    EXPECT_TRUE(mixer->IsPlaying(again));
}

TEST_F(SdlMixer, EndingALoopLetsThePassFinish) {
    eng::AudioClip loop = Tone(0.2f);
    int v = mixer->Start(loop, 1.f, true);
    Wait(0.05f);
    // About 0.05 s into a 0.2 s pass, some 0.15 s is left to play out; the 0.5 s wait below covers
    // it.
    mixer->SetLoop(v, false);
    EXPECT_TRUE(mixer->IsPlaying(v));
    Wait(0.5f);
    EXPECT_FALSE(mixer->IsPlaying(v));
}

TEST_F(SdlMixer, APitchedVoicePlaysItsClipAtItsRate) {
    eng::AudioClip clip = Tone(0.4f);
    // Twice as fast: the 0.4 s clip is over well before its own length.
    int fast = mixer->Start(clip, 1.f, false);
    mixer->SetPitch(fast, 2.f);
    // Half as fast: still playing when the clip's own length is over.
    int slow = mixer->Start(clip, 1.f, false);
    mixer->SetPitch(slow, 0.5f);
    // A pitched loop plays on, and can be told to end.
    int loop = mixer->Start(clip, 1.f, true);
    mixer->SetPitch(loop, 1.5f);
    Wait(0.55f);
    EXPECT_FALSE(mixer->IsPlaying(fast));
    EXPECT_TRUE(mixer->IsPlaying(slow));
    EXPECT_TRUE(mixer->IsPlaying(loop));
    mixer->SetPitch(slow, 0.6f);  // a change reaches the voice as it plays
    Wait(1.2f);
    EXPECT_FALSE(mixer->IsPlaying(slow));
    EXPECT_TRUE(mixer->IsPlaying(loop));
    mixer->SetLoop(loop, false);
    Wait(0.6f);
    EXPECT_FALSE(mixer->IsPlaying(loop));
    // The channels are free again for plain voices.
    int plain = mixer->Start(clip, 1.f, false);
    EXPECT_TRUE(mixer->IsPlaying(plain));
}

}  // namespace

// What reaches the speaker, read back from SDL's disk device (it writes the device's samples to a
// file as a sound card would play them): a clip in the bus's format plays as it is, one of
// another rate is resampled to the device's, and a stereo one is folded to both sides' mean.
class SdlMixerOutput : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "overtake-mixer-out-" + std::to_string(::getpid()) + ".raw";
        out_.emplace("SDL_DISKAUDIOFILE", path_.c_str());
        std::string why;
        mixer_ = eng::sdl::OpenSdlMixer(why);
        if (!mixer_) GTEST_SKIP() << "no disk audio device: " << why;
    }
    void TearDown() override {
        mixer_.reset();
        std::remove(path_.c_str());
    }
    // Plays the clip alone for `seconds`, closes the device and returns every sample it wrote.
    std::vector<float> Play(const eng::AudioClip& clip, float seconds) {
        EXPECT_GT(mixer_->Start(clip, 1.f, false), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
        mixer_.reset();
        std::vector<float> samples;
        if (std::FILE* f = std::fopen(path_.c_str(), "rb")) {
            float buf[1024];
            for (std::size_t n; (n = std::fread(buf, sizeof(float), 1024, f)) > 0;) samples.insert(samples.end(), buf, buf + n);
            std::fclose(f);
        }
        return samples;
    }
    testing_support::ScopedEnv driver_{"SDL_AUDIODRIVER", "disk"};
    std::optional<testing_support::ScopedEnv> out_;
    std::string path_;
    std::unique_ptr<eng::MixerBackend> mixer_;
};

TEST_F(SdlMixerOutput, EachClipReachesTheDeviceAsItSounds) {
    struct Case {
        const char* what;
        int rate, channels;
        // The expected output sample at device frame i, from the clip's samples.
        float (*expected)(const std::vector<float>& in, std::size_t i);
        std::size_t frames;  // device frames the clip lasts
    };
    const Case cases[] = {
        {"mono at the device's rate, sample for sample", 44100, 1,
         [](const std::vector<float>& in, std::size_t i) { return in[i]; }, 4410},
        {"mono at half the rate, every other sample its own", 22050, 1,
         [](const std::vector<float>& in, std::size_t i) { return i % 2 ? (in[i / 2] + in[i / 2 + 1]) * 0.5f : in[i / 2]; },
         4408},
        {"stereo folded to the mean of its sides", 44100, 2,
         [](const std::vector<float>& in, std::size_t i) { return (in[2 * i] + in[2 * i + 1]) * 0.5f; }, 4410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        eng::AudioClip clip;
        clip.sampleRate = c.rate;
        clip.channels = c.channels;
        clip.samples.resize(static_cast<std::size_t>(c.rate / 10) * c.channels);
        // Sides unlike each other, so a fold that kept only one would show.
        for (std::size_t i = 0; i < clip.samples.size(); ++i)
            clip.samples[i] = (i % 2 && c.channels == 2 ? 0.1f : 0.4f) * std::sin(static_cast<float>(i / c.channels) * 0.03f);
        const std::vector<float> out = Play(clip, 0.4f);
        // The first sound heard is the clip's first non-zero sample; silence and the limiter's
        // look-ahead come before it.
        const auto first = std::find_if(out.begin(), out.end(), [](float v) { return v != 0.f; });
        ASSERT_NE(first, out.end()) << "nothing was heard";
        const std::size_t at = static_cast<std::size_t>(first - out.begin()) - 1;  // sample 0 is sin(0) = 0
        ASSERT_GE(out.size(), at + c.frames);
        for (std::size_t i = 0; i < c.frames; ++i)
            ASSERT_NEAR(out[at + i], c.expected(clip.samples, i), 1e-5f) << "device frame " << i;
        EXPECT_NEAR(out[at + c.frames + 4], 0.f, 1e-6f) << "the clip ends where it should";
    }
}
