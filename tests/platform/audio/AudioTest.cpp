/*
 * Drives audio sources through the engine's frame loop and judges them by what they report and by
 * the voice the mixer holds for them. A test gives a source a clip, calls Play and steps with
 * Frames, 60 of which make one second, so positions follow from frame counts. Play and Stop are
 * expected to show at once, while a new volume, level, pitch or loop flag on a playing source is
 * checked after a further frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// The sample count is seconds times rate cut to a whole number: 2 s at the default 1000 Hz gives
// 2000 samples.
AudioClip Clip(float seconds, int rate = 1000) {
    AudioClip c;
    c.name = "tone";
    c.sampleRate = rate;
    c.samples.assign(static_cast<std::size_t>(seconds * rate), 0.f);
    return c;
}

class AudioTest : public testing_support::EngineTest {
protected:
    AudioSource* Source(const AudioClip* c, bool loop = false) {
        SceneObject* o = world().CreateObject("speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->clip = c;
        s->loop = loop;
        return s;
    }
    // The cast is unchecked and holds only while the backend is a SilentMixer. The backend is
    // looked up on each call, so after SetBackend or TakeBackend this gives the new one.
    SilentMixer& mixer() { return static_cast<SilentMixer&>(engine->Get<AudioSystem>().backend()); }
    AudioClip oneSecond = Clip(1.f);
};

TEST_F(AudioTest, APlayedClipPlaysForItsLengthOfRealTimeEvenWithTheGameFrozen) {
    AudioSource* s = Source(&oneSecond);
    Time::timeScale = 0.f;  // a frozen run keeps its sound going
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    // 59 frames put the source at about 0.983 s of its one second, and the 60th reaches the end.
    // From then on time() reads 0, not the clip's length.
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
    EXPECT_EQ(engine->Get<AudioSystem>().playingCount(), 0);
}

TEST_F(AudioTest, ALoopingClipWrapsAndPlaysUntilStopped) {
    AudioSource* s = Source(&oneSecond, true);
    s->Play();
    Frames(150);  // 2.5 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    // Turning the loop off while it plays lets it end at the clip's end.
    s->Play();
    Frames(30);
    // The flag changes on a playing source without a new Play. After 59 frames the clip is still
    // short of its end, and the 61st is surely past it.
    s->loop = false;
    Frames(29);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlayRestartsFromTheBeginningAndANewClipReplacesTheOld) {
    AudioClip two = Clip(2.f);
    AudioSource* s = Source(&oneSecond);
    s->Play();
    Frames(45);
    s->Play();
    EXPECT_EQ(s->time(), 0.f);
    Frames(45);  // 1.5 s after the first start, 0.75 s after the restart
    EXPECT_TRUE(s->isPlaying());
    s->clip = &two;
    s->Play();
    Frames(90);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.5f, 1e-3f);
    EXPECT_EQ(mixer().voiceCount(), 1);  // the old voice did not linger
}

TEST_F(AudioTest, NoClipOrAnEmptyClipPlaysNothing) {
    AudioClip empty;
    AudioSource* s = Source(nullptr);
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    s->clip = &empty;
    s->loop = true;
    s->Play();
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, VolumeChangesReachThePlayingVoiceAndAreClamped) {
    AudioSource* s = Source(&oneSecond, true);
    s->volume = 0.5f;
    s->Play();
    EXPECT_FLOAT_EQ(mixer().Volume(s->voice()), 0.5f);
    s->volume = 0.25f;
    // Volume set before Play is on the voice as soon as Play returns; a change made while it plays
    // is carried over by the next frame.
    Frames(1);
    EXPECT_FLOAT_EQ(mixer().Volume(s->voice()), 0.25f);
    s->volume = 3.f;
    Frames(1);
    EXPECT_FLOAT_EQ(mixer().Volume(s->voice()), 1.f);
}

TEST_F(AudioTest, LevelAndPitchReachThePlayingVoiceAndAreKeptInRange) {
    AudioSource* s = Source(&oneSecond, true);
    s->volume = 0.5f;
    s->level = 0.5f;
    s->pitch = 0.5f;
    s->Play();
    EXPECT_FLOAT_EQ(mixer().Volume(s->voice()), 0.25f) << "a voice plays at volume x level";
    EXPECT_FLOAT_EQ(mixer().Pitch(s->voice()), 0.5f);
    struct Row {
        float level, pitch, heard, rate;
    };
    // With volume at 0.5, a level of 3 counts as 1 and is heard at 0.5, -1 counts as 0, and 0.2
    // gives 0.1. Pitch is held between kMinPitch and kMaxPitch, and NaN, which has no place in
    // that range, falls back to 1.
    const Row rows[] = {
        {1.f, 2.f, 0.5f, 2.f},
        {3.f, 100.f, 0.5f, AudioSource::kMaxPitch},
        {-1.f, 0.f, 0.f, AudioSource::kMinPitch},
        {0.2f, std::nanf(""), 0.1f, 1.f},
    };
    for (const Row& r : rows) {
        s->level = r.level;
        s->pitch = r.pitch;
        Frames(1);
        EXPECT_FLOAT_EQ(mixer().Volume(s->voice()), r.heard) << r.level;
        EXPECT_FLOAT_EQ(mixer().Pitch(s->voice()), r.rate) << r.pitch;
    }
}

TEST_F(AudioTest, APitchedClipLastsItsLengthOverItsRate) {
    AudioSource* fast = Source(&oneSecond);
    AudioSource* slow = Source(&oneSecond);
    fast->pitch = 2.f;
    slow->pitch = 0.5f;
    fast->Play();
    slow->Play();
    Frames(29);
    EXPECT_TRUE(fast->isPlaying());
    Frames(2);
    EXPECT_FALSE(fast->isPlaying()) << "an octave up, a second of clip takes half a second";
    // Now 119 frames have run: 1.983 s at half rate is about 0.992 s of clip. Two more make 1.008
    // s and end it.
    Frames(88);
    EXPECT_TRUE(slow->isPlaying());
    EXPECT_NEAR(slow->time(), 0.99f, 0.01f);
    Frames(2);
    EXPECT_FALSE(slow->isPlaying());
}

TEST_F(AudioTest, HidingOrDestroyingTheObjectStopsItsSound) {
    AudioSource* hidden = Source(&oneSecond, true);
    AudioSource* doomed = Source(&oneSecond, true);
    hidden->Play();
    doomed->Play();
    hidden->object()->SetActive(false);
    EXPECT_FALSE(hidden->isPlaying());
    hidden->Play();  // an inactive source cannot play
    EXPECT_FALSE(hidden->isPlaying());
    // Shown again it stays silent: disabling stopped it, it did not pause it.
    hidden->object()->SetActive(true);
    EXPECT_FALSE(hidden->isPlaying());

    // The voice number is kept now because the source goes with its object at the end of the frame
    // and can't be asked afterwards.
    int voice = doomed->voice();
    world().Destroy(doomed->object());
    Frames(1);
    EXPECT_FALSE(mixer().IsPlaying(voice));
    EXPECT_EQ(engine->Get<AudioSystem>().playingCount(), 0);
}

TEST_F(AudioTest, PlayOnStartPlaysFromTheBeginningEachTimeTheSourceIsEnabled) {
    SceneObject* o = world().CreateObject("music");
    // Starting inactive lets the clip and playOnAwake be set before the source is first enabled.
    o->SetActive(false);
    auto* s = o->AddComponent<AudioSource>();
    s->clip = &oneSecond;
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    Frames(30);
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioTest, PauseAllFreezesEveryVoiceWhereItIsAndResumes) {
    AudioSource* a = Source(&oneSecond);
    AudioSource* b = Source(&oneSecond, true);
    a->Play();
    b->Play();
    Frames(30);
    AudioSystem& audio = engine->Get<AudioSystem>();
    audio.PauseAll(true);
    // Two seconds would finish the one-second clip twice over, so a position still at 0.5 s shows
    // the pause held. A paused source still counts as playing.
    Frames(120);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_NEAR(a->time(), 0.5f, 1e-3f);
    EXPECT_NEAR(b->time(), 0.5f, 1e-3f);
    audio.PauseAll(false);
    Frames(30);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(AudioTest, ANewBackendTakesOverWhatIsPlaying) {
    AudioSource* s = Source(&oneSecond, true);
    AudioSource* idle = Source(&oneSecond);
    s->Play();
    Frames(10);
    engine->Get<AudioSystem>().SetBackend(std::make_unique<SilentMixer>());
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FALSE(idle->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 1);
}

TEST_F(AudioTest, ATakenDeviceIsHandedOverPausedAndTheSourcesGoOnSilently) {
    AudioSource* s = Source(&oneSecond, true);
    s->Play();
    Frames(10);
    const int voice = s->voice();
    std::unique_ptr<MixerBackend> taken = engine->Get<AudioSystem>().TakeBackend();
    ASSERT_TRUE(taken);
    // The device still holds the voice, frozen where it was: nothing more of the clip is read.
    EXPECT_TRUE(taken->IsPlaying(voice));
    // The test owns the device now and advances it by hand; the position stays put because the
    // device was handed over paused.
    const float at = taken->Position(voice);
    taken->Advance(0.5f);
    EXPECT_FLOAT_EQ(taken->Position(voice), at);
    // The sources let go of it and play on the silent mixer from now on.
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 0);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 1);
}

}  // namespace
