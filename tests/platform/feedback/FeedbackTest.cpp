/*
 * Plays feedback effects on a player and follows them frame by frame until they run out. The
 * player hands its effects to the engine's FeedbackSystem, which keeps the running ones in
 * active() and answers for the current punch scale, screen flash and camera shake. The tests read
 * those answers at chosen ages, at 60 frames a second, and expect the active list to be empty at
 * the end.
 */
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/feedback/Feedback.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class FeedbackTest : public testing_support::EngineTest {
protected:
    // The place is off the origin and the scale differs on each axis, so an effect that started at
    // zero or restored a scale of one would be noticed.
    FeedbackPlayer* Player(std::vector<FeedbackEffect> effects) {
        SceneObject* o = world().CreateObject("car");
        o->transform()->localPosition = Vec3(3.f, 0.f, 1.f);
        o->transform()->localScale = Vec3(0.8f, 1.25f, 1.5f);
        auto* p = o->AddComponent<FeedbackPlayer>();
        p->effects = std::move(effects);
        return p;
    }
    FeedbackSystem& system() { return engine->Get<FeedbackSystem>(); }
};

TEST_F(FeedbackTest, AScalePunchScalesItsTargetForItsDurationAndRestoresItExactly) {
    FeedbackEffect punch;
    punch.kind = FeedbackKind::ScalePunch;
    punch.duration = 0.5f;
    punch.amplitude = 0.4f;
    FeedbackPlayer* p = Player({punch});
    Transform* t = p->transform();
    const Vec3 base = t->localScale;
    Time::timeScale = 0.f;  // effects run in real time, also in a frozen run
    p->PlayFeedbacks();
    // Fifteen frames are 0.25 s, half of the 0.5 s duration, where the factor is 1 plus the
    // amplitude of 0.4. Dividing by the base makes the check independent of the object's own
    // scale.
    Frames(15);  // the peak
    EXPECT_NEAR(t->localScale.x / base.x, 1.4f, 0.01f);
    EXPECT_NEAR(system().PunchScale(p->object()), 1.4f, 0.01f);
    // Punched again while punched: it restarts from the true scale, not the punched one.
    p->PlayFeedbacks();
    // Forty frames are about 0.67 s, past the restarted 0.5 s. The comparison after it is exact,
    // so the remembered scale has to be put back as it was, with no rounding left over.
    Frames(40);
    EXPECT_EQ(t->localScale, base);
    EXPECT_TRUE(system().active().empty());
    EXPECT_EQ(system().PunchScale(p->object()), 1.f);
}

TEST_F(FeedbackTest, APunchedTargetThatGoesEarlyIsLeftAlone) {
    FeedbackEffect punch;
    punch.kind = FeedbackKind::ScalePunch;
    SceneObject* other = world().CreateObject("gem");
    // The punch acts on another object here; in the test above no target is set and the player's
    // own object is scaled.
    punch.target = other;
    FeedbackPlayer* p = Player({punch});
    p->PlayFeedbacks();
    // Two frames put the punch under way, so its target goes in the middle of it and not before it
    // began.
    Frames(2);
    world().Destroy(other);
    Frames(30);  // the instance outlives its target without touching freed memory (ASan)
    EXPECT_TRUE(system().active().empty());
}

TEST_F(FeedbackTest, ShakeFlashAndBurstRunOutOverTheirDurations) {
    FeedbackEffect shake{FeedbackKind::CameraShake, 0.3f, 0.5f};
    FeedbackEffect flash{FeedbackKind::ScreenFlash, 0.2f, 0.f, Color{1.f, 0.f, 0.f, 0.8f}};
    FeedbackEffect burst{FeedbackKind::ParticleBurst, 0.6f, 4.f, Color::White(), 12};
    FeedbackPlayer* p = Player({shake, flash, burst});
    p->PlayFeedbacks();
    EXPECT_EQ(p->playCount(), 1);
    ASSERT_EQ(system().active().size(), 3u);
    // Read before any frame has run: the flash starts at its full alpha.
    EXPECT_FLOAT_EQ(system().ScreenFlash().a, 0.8f);
    Frames(6);  // 0.1 s
    Vec3 shakeNow = system().CameraShakeOffset();
    EXPECT_GT(glm::length(shakeNow), 0.f);
    EXPECT_LE(glm::length(shakeNow), 0.5f * 1.5f);
    // At 0.1 s of 0.2 s the flash is half faded, so 0.8 has come down to 0.4.
    EXPECT_NEAR(system().ScreenFlash().a, 0.4f, 0.01f);
    // The burst was listed third and nothing has ended by 0.1 s, so it sits at index 2. The
    // reference points into the active list and must not be used after the next Frames call, which
    // can remove entries.
    const ActiveFeedback& b = system().active()[2];
    EXPECT_EQ(b.origin, Vec3(3.f, 0.f, 1.f));
    // Particles leave the origin, each its own way, and the same seed and age give the same place.
    Vec3 p0 = FeedbackSystem::ParticlePosition(b, 0), p1 = FeedbackSystem::ParticlePosition(b, 1);
    EXPECT_GT(glm::length(p0 - b.origin), 0.f);
    EXPECT_NE(p0, p1);
    EXPECT_EQ(p0, FeedbackSystem::ParticlePosition(b, 0));
    // Thirteen frames in all are about 0.217 s, just past the flash's 0.2 s but short of the other
    // two durations.
    Frames(7);
    EXPECT_EQ(system().ScreenFlash().a, 0.f);
    // This makes 43 frames, about 0.72 s, past the longest duration of 0.6 s.
    Frames(30);
    EXPECT_EQ(system().CameraShakeOffset(), Vec3(0.f));
    EXPECT_TRUE(system().active().empty());
}

TEST_F(FeedbackTest, AnEmptyOrHiddenPlayerPlaysNothing) {
    FeedbackPlayer* empty = Player({});
    empty->PlayFeedbacks();
    EXPECT_EQ(empty->playCount(), 0);
    // The list holds one default effect, so it is the hidden object and not an empty list that
    // keeps the count at 0.
    FeedbackPlayer* hidden = Player({FeedbackEffect{}});
    hidden->object()->SetActive(false);
    hidden->PlayFeedbacks();
    EXPECT_EQ(hidden->playCount(), 0);
    EXPECT_TRUE(system().active().empty());
}

}  // namespace
