/*
 * Checks how the sound manager turns effect names, chain lengths and music choices into clip,
 * volume and pitch on its audio sources, and into haptic pulses on the engine. The fixture gives
 * the manager silent clips of known length and a master volume of 0.8, so a test can tell by
 * pointer which clip was chosen and by playing time when a sound must end. Effects share one
 * source, music has another, and the timer and winner sounds live on temporary objects found by
 * name in the world. Tests clear the pulse list before a call whenever earlier pulses would blur
 * the count.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "profile/ProfileFixture.h"

using namespace eng;

namespace {

// The clip is pure silence at 1000 samples a second, so its length is easy to read off: 0.5 s
// gives 500 samples and 1.5 s gives 1500.
AudioClip Clip(const char* name, float seconds) {
    AudioClip c;
    c.name = name;
    c.sampleRate = 1000;
    c.samples.assign(static_cast<std::size_t>(seconds * 1000.f), 0.f);
    return c;
}

class SoundManagerTest : public testing_support::ProfileTest {
protected:
    // The manager is taken from the profile only after one frame has run. Every clip field is then
    // pointed at a clip owned by the fixture, which makes each field's pointer distinct.
    SoundManagerTest() {
        testing_support::ProfileValues v;
        v.MasterVolume = 0.8f;
        profile = MakeProfile(v);
        Frames(1);
        sm = profile->audioMgr;
        const AudioClip* SoundManager::*fields[] = {
            &SoundManager::click_sfx, &SoundManager::close_sfx,   &SoundManager::select_sfx, &SoundManager::success_sfx,
            &SoundManager::fail_sfx,  &SoundManager::fuel_sfx,    &SoundManager::pause_sfx,  &SoundManager::win_sfx,
            &SoundManager::lose_sfx,  &SoundManager::garage_sfx,  &SoundManager::shop_sfx,   &SoundManager::start_sfx,
            &SoundManager::hit_sfx,   &SoundManager::closePass_sfx, &SoundManager::pickUp_sfx, &SoundManager::carSkid_sfx,
            &SoundManager::powerUp_sfx, &SoundManager::timmer_sfx};
        // Room for all 18 clips is reserved first because the manager keeps the address of each
        // element. A vector that grew during the loop would move its clips and leave the earlier
        // pointers dangling.
        clips.reserve(std::size(fields));
        for (auto f : fields) {
            clips.push_back(Clip("clip", 0.5f));
            sm->*f = &clips.back();
        }
        // The win clip is swapped for one of 1.5 s, three times the length of the others, so the
        // jingle test can see that the copy's life follows this clip.
        win = Clip("win", 1.5f);
        sm->win_sfx = &win;
        menuTrack = Clip("menu", 3.f);
        runTrack = Clip("run", 3.f);
        sm->mainMenuClips = {&menuTrack};
        sm->gamePlayClips = {&runTrack};
    }

    std::vector<HapticKind>& pulses() { return engine->Get<HapticsSystem>().pulses; }
    // Counts the temporary sounds still alive. An object with a parent is passed over, which keeps
    // the manager's own template child out, and so is one already marked for destruction.
    int Copies() {
        int n = 0;
        for (auto& o : world().objects())
            if (o->name == "TemporarySound" && !o->parentObject() && !o->destroyRequested()) ++n;
        return n;
    }

    comunication* profile = nullptr;
    SoundManager* sm = nullptr;
    std::vector<AudioClip> clips;
    AudioClip win, menuTrack, runTrack;
};

TEST_F(SoundManagerTest, EveryEffectNamePlaysItsClipAndGivesItsPulse) {
    using HK = HapticKind;
    struct Row {
        const char* name;
        const AudioClip* SoundManager::*clip;
        std::optional<HK> pulse;
    };
    // The 17 names cover 16 clips, since "close" and "overtake" share the close-pass clip and
    // differ only in the pulse. The two fields left of the 18 are the ones checked after the loop
    // to belong to no name.
    const Row rows[] = {
        {"hit", &SoundManager::hit_sfx, HK::MediumImpact},     {"fuel", &SoundManager::fuel_sfx, std::nullopt},
        {"win", &SoundManager::win_sfx, HK::Success},           {"select", &SoundManager::select_sfx, HK::Selection},
        {"powerup", &SoundManager::powerUp_sfx, HK::SoftImpact}, {"fail", &SoundManager::fail_sfx, HK::Warning},
        {"close", &SoundManager::closePass_sfx, std::nullopt},  {"overtake", &SoundManager::closePass_sfx, HK::SoftImpact},
        {"success", &SoundManager::success_sfx, HK::Success},   {"click", &SoundManager::click_sfx, HK::SoftImpact},
        {"start", &SoundManager::start_sfx, std::nullopt},      {"pickup", &SoundManager::pickUp_sfx, HK::SoftImpact},
        {"pause", &SoundManager::pause_sfx, HK::SoftImpact},    {"timmer", &SoundManager::timmer_sfx, HK::Warning},
        {"garage", &SoundManager::garage_sfx, HK::SoftImpact},  {"shop", &SoundManager::shop_sfx, HK::SoftImpact},
        {"lose", &SoundManager::lose_sfx, HK::Failure},
    };
    // A name added to the manager's table without a row here fails on the count.
    EXPECT_EQ(SoundManager::Effects().size(), std::size(rows));
    for (bool vibration : {true, false}) {
        profile->isVibration = vibration;
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.name) + (vibration ? " vibration on" : " vibration off"));
            pulses().clear();
            // The volume is set wrong on purpose, so that 0.8 afterwards proves the call itself
            // applied the master volume.
            sm->sfxAudio->volume = 0.1f;
            sm->PlaySFX(r.name);
            EXPECT_EQ(sm->sfxAudio->clip, sm->*r.clip);
            EXPECT_TRUE(sm->sfxAudio->isPlaying());
            EXPECT_EQ(sm->sfxAudio->volume, 0.8f);
            if (vibration && r.pulse) {
                // This must stop the test on failure, as the next line reads element 0.
                ASSERT_EQ(pulses().size(), 1u);
                EXPECT_EQ(pulses()[0], *r.pulse);
            } else {
                EXPECT_TRUE(pulses().empty());
            }
        }
    }
    // No effect name plays the close sound or the skid.
    for (const auto& e : SoundManager::Effects()) {
        EXPECT_NE(e.clip, &SoundManager::close_sfx);
        EXPECT_NE(e.clip, &SoundManager::carSkid_sfx);
    }
}

TEST_F(SoundManagerTest, AChainsWhooshRisesStepByStepAndTheNextEffectPlaysAsRecorded) {
    profile->isVibration = true;
    float last = 0.f;
    for (int chain = 1; chain <= 7; ++chain) {
        pulses().clear();
        sm->PlayChainWhoosh(chain);
        EXPECT_EQ(sm->sfxAudio->clip, sm->closePass_sfx);
        EXPECT_TRUE(sm->sfxAudio->isPlaying());
        EXPECT_FLOAT_EQ(sm->sfxAudio->volume, 0.8f);
        // The rise is strict, so the loop has to end at 7: an eighth step would have the same
        // pitch as the seventh.
        EXPECT_GT(sm->sfxAudio->pitch, last) << "chain " << chain;
        EXPECT_TRUE(pulses().empty()) << "the pass's \"overtake\" gives the pulse";
        last = sm->sfxAudio->pitch;
    }
    EXPECT_FLOAT_EQ(SoundManager::ChainPitch(1), 1.f);
    EXPECT_NEAR(SoundManager::ChainPitch(2), 1.1225f, 1e-3f);  // a whole tone
    // Each step multiplies the pitch by the sixth root of 2, about 1.1225, so the six steps from
    // chain 1 to chain 7 make exactly 2. Longer chains stay at 2, and a chain of 0 counts as 1.
    EXPECT_FLOAT_EQ(SoundManager::ChainPitch(7), 2.f);        // an octave, and no higher
    EXPECT_FLOAT_EQ(SoundManager::ChainPitch(40), 2.f);
    EXPECT_FLOAT_EQ(SoundManager::ChainPitch(0), 1.f);
    sm->PlaySFX("pickup");
    EXPECT_FLOAT_EQ(sm->sfxAudio->pitch, 1.f);
    sm->PlayChainWhoosh(3);
    sm->PlaySFX("Nope");  // an unknown name replays the last clip, at its own pitch too
    EXPECT_FLOAT_EQ(sm->sfxAudio->pitch, 1.f);
}

TEST_F(SoundManagerTest, AnUnknownNameReplaysTheLastClipWithoutAPulse) {
    sm->PlaySFX("UnknownBeforeAnything");
    EXPECT_EQ(sm->sfxAudio->clip, nullptr);
    EXPECT_FALSE(sm->sfxAudio->isPlaying());  // never held a clip: silent

    sm->PlaySFX("pickup");
    // Playback is moved off the start first, otherwise the later check for time 0 could not tell a
    // restart from a sound left alone.
    Frames(10);
    const float before = sm->sfxAudio->time();
    EXPECT_GT(before, 0.f);
    pulses().clear();
    // Names must match exactly: a capital, a trailing space or an empty text makes them unknown,
    // even when the lower-case name exists.
    for (const char* name : {"Hit", "HIT", "hit ", "", "Overtake"}) {
        SCOPED_TRACE(name);
        sm->sfxAudio->volume = 0.2f;
        sm->PlaySFX(name);
        EXPECT_EQ(sm->sfxAudio->clip, sm->pickUp_sfx);
        EXPECT_TRUE(sm->sfxAudio->isPlaying());
        EXPECT_EQ(sm->sfxAudio->time(), 0.f);  // from the beginning
        EXPECT_EQ(sm->sfxAudio->volume, 0.8f);
    }
    EXPECT_TRUE(pulses().empty());
}

// The pulse depends on the name and the vibration setting, not on whether there is a clip to play.
TEST_F(SoundManagerTest, AnEmptyClipPlaysNothingButStillPulses) {
    sm->hit_sfx = nullptr;
    sm->PlaySFX("hit");
    EXPECT_FALSE(sm->sfxAudio->isPlaying());
    ASSERT_EQ(pulses().size(), 1u);
    EXPECT_EQ(pulses()[0], HapticKind::MediumImpact);
}

TEST_F(SoundManagerTest, ZeroVolumeIsSilentButPulsesStillCome) {
    // Volume 0 is not treated as vibration off. The two pulses arrive in the order of the calls.
    profile->MasterVolume = 0.f;
    sm->PlaySFX("lose");
    sm->CreateWinnerSFX();
    EXPECT_EQ(sm->sfxAudio->volume, 0.f);
    ASSERT_EQ(pulses().size(), 2u);
    EXPECT_EQ(pulses()[0], HapticKind::Failure);
    EXPECT_EQ(pulses()[1], HapticKind::Success);
}

TEST_F(SoundManagerTest, MusicPicksATrackOfTheRightSetAtAQuarterOfTheVolume) {
    sm->musicAudio->volume = 0.9f;  // as the volume slider leaves it
    sm->PlayMusic(true);
    EXPECT_EQ(sm->musicAudio->clip, &menuTrack);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    // 0.8 / 4 = 0.2, whatever volume the source had before.
    EXPECT_FLOAT_EQ(sm->musicAudio->volume, 0.2f);
    sm->PlayMusic(false);
    EXPECT_EQ(sm->musicAudio->clip, &runTrack);
    EXPECT_EQ(sm->musicIndex(), 0);

    AudioClip second = Clip("run2", 3.f);
    sm->gamePlayClips.push_back(&second);
    bool seen[2] = {false, false};
    // The pick is random, so many draws are made: with an even choice between two tracks, the
    // chance that 64 draws miss one of them is 2 in 2^64.
    for (int i = 0; i < 64; ++i) {
        sm->PlayMusic(false);
        ASSERT_GE(sm->musicIndex(), 0);
        ASSERT_LT(sm->musicIndex(), 2);
        EXPECT_EQ(sm->musicAudio->clip, sm->gamePlayClips[sm->musicIndex()]);
        seen[sm->musicIndex()] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

// The timer clip lasts 0.5 s but the sounds must last 5 and 10 s, so each copy loops until its own
// time is up.
TEST_F(SoundManagerTest, TwoTimerSoundsEachEndAfterTheirOwnTime) {
    sm->CreateTimmerSFX(5.f);
    Seconds(1.0);
    sm->CreateTimmerSFX(10.f);
    sm->PlaySFX("click");  // the effect channel and the timers do not cut each other off
    ASSERT_EQ(Copies(), 2);
    // Two warnings from the timers and one pulse from the click.
    ASSERT_EQ(pulses().size(), 3u);
    EXPECT_TRUE(sm->sfxAudio->isPlaying());
    EXPECT_EQ(pulses()[0], HapticKind::Warning);
    EXPECT_EQ(pulses()[1], HapticKind::Warning);
    for (auto& o : world().objects()) {
        if (o->name != "TemporarySound" || o->parentObject()) continue;
        auto* src = o->GetComponent<AudioSource>();
        EXPECT_TRUE(src->loop);
        EXPECT_FALSE(src->playOnAwake);
        EXPECT_EQ(src->clip, sm->timmer_sfx);
        EXPECT_TRUE(src->isPlaying());
    }

    Seconds(3.9);  // 4.9 s after the first
    EXPECT_EQ(Copies(), 2);
    Seconds(0.2);
    EXPECT_EQ(Copies(), 1);
    Seconds(5.0);  // 10.1 s after the first, 9.1 after the second
    EXPECT_EQ(Copies(), 1);
    // Now 11.1 s after the first and 10.1 s after the second, which has passed its 10 s.
    Seconds(1.0);
    EXPECT_EQ(Copies(), 0);
}

TEST_F(SoundManagerTest, TheWinnerJingleLastsAsLongAsItsClipAndIgnoresFrozenTime) {
    profile->isVibration = false;
    sm->CreateWinnerSFX();
    EXPECT_TRUE(pulses().empty());
    ASSERT_EQ(Copies(), 1);
    // 1.4 s is just short of the 1.5 s clip, and the next 0.2 s takes it to 1.6 s.
    Seconds(1.4);
    EXPECT_EQ(Copies(), 1);
    Seconds(0.2);
    EXPECT_EQ(Copies(), 0);

    // On the win screen time stands still, and so does the copy's end.
    Time::timeScale = 0.f;
    sm->CreateWinnerSFX();
    // Twice the clip's length goes by in frames, yet the copy remains, because its end is counted
    // in scaled time.
    Seconds(3.0);
    EXPECT_EQ(Copies(), 1);
}

TEST_F(SoundManagerTest, TemporarySoundsStayInTheirSceneAndTheTemplateStays) {
    sm->CreateTimmerSFX(5.f);
    eng::SceneObject* templateChild = sm->object()->child(0);
    ASSERT_NE(templateChild, nullptr);
    // Timer copies loop, so a template that looped too would mean the setting had been written to
    // the template instead of the copy.
    EXPECT_FALSE(templateChild->GetComponent<AudioSource>()->loop);  // the copy's settings are its own
    for (auto& o : world().objects())
        if (o->name == "TemporarySound" && !o->parentObject()) {
            EXPECT_FALSE(o->survivesSceneChange());
        }
}

}  // namespace
