// The engine note of a real run scene: its pitch and level follow the road's speed, the brake's
// rasp comes and goes, and the car's own volume rules for its engine source are left as they are.
#include <gtest/gtest.h>

#include "platform/audio/Audio.h"
#include "run/EngineSound.h"
#include "run/RunSceneFixture.h"
#include "scenes/RunSceneSettings.h"

namespace {

using testing_support::RunSceneTest;

TEST(EngineToneTest, PitchAndLevelFollowTheSpeed) {
    const EngineTone& tone = scenes::run_settings::kEngineTone;
    const float full = tone.fullSpeed;
    struct Row {
        const char* what;
        float speed;
        float atMost;  // the full-speed pitch is at least this many times higher
    };
    const Row rows[] = {
        {"brake", full - 10.f, 1.f / 1.3f},
        {"turtle or parachute", full * 0.5f, 1.f / 1.6f},
        {"brake during a turtle", full * 0.5f - 10.f, 1.f / 2.5f},
    };
    EXPECT_FLOAT_EQ(tone.PitchFor(full), 1.f);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_LE(tone.PitchFor(r.speed), r.atMost);
        EXPECT_LT(tone.LevelFor(r.speed, 0.f), tone.LevelFor(full, 0.f));
    }
    // Slower is always lower, down to the idle note at a standstill or backwards.
    for (float s = 1.f; s <= full * 2.f; s += 1.f) EXPECT_LT(tone.PitchFor(s - 1.f), tone.PitchFor(s) + 1e-6f);
    EXPECT_FLOAT_EQ(tone.PitchFor(0.f), tone.idlePitch);
    EXPECT_FLOAT_EQ(tone.PitchFor(-5.f), tone.idlePitch);
    EXPECT_FLOAT_EQ(tone.PitchFor(full * 3.f), tone.maxPitch);
    EXPECT_LE(tone.maxPitch, eng::AudioSource::kMaxPitch);
    EXPECT_GE(tone.idlePitch, eng::AudioSource::kMinPitch);
    // Climbing adds load, falling takes it away; the level stays a level.
    EXPECT_GT(tone.LevelFor(full * 0.5f, 1.f), tone.LevelFor(full * 0.5f, 0.f));
    EXPECT_LT(tone.LevelFor(full * 0.5f, -1.f), tone.LevelFor(full * 0.5f, 0.f));
    EXPECT_LE(tone.LevelFor(full, 1.f), 1.f);
    EXPECT_GE(tone.LevelFor(0.f, -1.f), 0.f);
}

class EngineSoundTest : public RunSceneTest {
protected:
    void SetUp() override {
        Load(3)->MasterVolume = 0.6f;
        Start();
        Seconds(3.5);  // past the mission card, the note settled at the road's speed
        sound = world().FindObjectOfType<EngineSound>();
        ASSERT_NE(sound, nullptr);
        engine_ = gc->carScr->carAud;
        ASSERT_NE(engine_, nullptr);
        ASSERT_TRUE(engine_->isPlaying());
    }
    float Pitch() const { return engine_->pitch; }

    EngineSound* sound = nullptr;
    eng::AudioSource* engine_ = nullptr;
};

TEST_F(EngineSoundTest, TheBrakeLowersTheNoteAndItsReleaseLiftsItBack) {
    EXPECT_NEAR(Pitch(), 1.f, 0.01f);
    const float fullLevel = engine_->level;
    EXPECT_FALSE(sound->raspAud->isPlaying());

    gc->StartSkiding(true);
    Seconds(2.0);
    EXPECT_NEAR(Pitch(), sound->tone.PitchFor(generator()->moveSpeed), 0.01f);
    EXPECT_GE(1.f / Pitch(), 1.3f);
    EXPECT_LT(engine_->level, fullLevel);
    EXPECT_TRUE(sound->raspAud->isPlaying()) << "the brake's skid rasps";
    EXPECT_FLOAT_EQ(sound->raspAud->pitch, Pitch());
    // The car's own rule for its engine source: the player's volume while centred.
    EXPECT_FLOAT_EQ(engine_->volume, 0.6f);

    gc->StartSkiding(false);
    float top = 0.f, lowest = 9.f;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        top = std::max(top, Pitch());
        if (f > 2) lowest = std::min(lowest, engine_->level);
    }
    EXPECT_GT(top, 1.02f) << "the note flares past its pitch on the way back";
    EXPECT_LT(top, 1.15f);
    Seconds(2.0);
    EXPECT_NEAR(Pitch(), 1.f, 0.01f);
    EXPECT_NEAR(engine_->level, fullLevel, 0.01f);
    EXPECT_FALSE(sound->raspAud->isPlaying());
}

TEST_F(EngineSoundTest, HalfSpeedIsLowerStillAndAFrozenRunHoldsTheNote) {
    generator()->moveSpeed = gc->trackSpeed * 0.5f;
    Seconds(1.5);
    EXPECT_GE(1.f / Pitch(), 1.6f);
    const float held = Pitch();
    gc->ChangeScreens("pause");
    generator()->moveSpeed = gc->trackSpeed;
    Seconds(1.0);
    EXPECT_FLOAT_EQ(Pitch(), held);
}

TEST_F(EngineSoundTest, TheEndOfARunSilencesTheRaspWithTheEngine) {
    gc->StartSkiding(true);
    Seconds(0.5);
    ASSERT_TRUE(sound->raspAud->isPlaying());
    gc->ChangeScreens("fail");
    Frames(2);
    EXPECT_FALSE(engine_->isPlaying());
    EXPECT_FALSE(sound->raspAud->isPlaying());
}

}  // namespace
