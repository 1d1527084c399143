// The SDL mixer backend on SDL's dummy audio device (it consumes samples in real time, as a
// sound card would): clips play, loop, stop and report where they are.
#include "platform/sdl/SdlMixer.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {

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
    for (int v : voices) EXPECT_TRUE(mixer->IsPlaying(v));
    eng::AudioClip empty;
    EXPECT_EQ(mixer->Start(empty, 1.f, false), -1);
}

TEST_F(SdlMixer, EndingALoopLetsThePassFinish) {
    eng::AudioClip loop = Tone(0.2f);
    int v = mixer->Start(loop, 1.f, true);
    Wait(0.05f);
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
