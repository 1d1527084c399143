#pragma once
// Feedback players: a prepared bundle of effects played on request (camera shake, screen flash,
// scale punch, particle burst). Playing records live effect instances that the renderer shows
// and that run out over real time, so they play on while a run is frozen at time scale 0.
//
// What the renderer reads, all derived from an instance's age and seed:
//   - CameraShakeOffset(): a world offset for the live camera (every shake, summed);
//   - ScreenFlash(): a full-screen colour whose alpha fades out (the strongest flash);
//   - a scale punch needs nothing drawn: it scales its target's transform itself and puts the
//     scale back exactly when it ends (or when the system goes);
//   - ParticlePosition/ParticleAlpha for each of a burst's `count` particles.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

enum class FeedbackKind { CameraShake, ScreenFlash, ScalePunch, ParticleBurst };
const char* FeedbackKindName(FeedbackKind k);

struct FeedbackEffect {
    FeedbackKind kind = FeedbackKind::CameraShake;
    float duration = 0.3f;
    float amplitude = 0.3f;       // shake: units; punch: added scale (0.3 = 30 % larger at the peak); burst: speed
    Color color = Color::White(); // flash and burst colour (the flash starts at this alpha)
    int count = 16;               // burst particles
    float size = 0.15f;           // burst particle size, units
    SceneObject* target = nullptr;  // punch target (nullptr: the player's own object)
};

class FeedbackPlayer : public Behaviour {
public:
    std::vector<FeedbackEffect> effects;
    // Plays every effect at the object's position. Does nothing while the player is not active
    // and enabled, or has no effects.
    void PlayFeedbacks();
    int playCount() const { return plays_; }
    void Inspect(Inspector& out) const override;

private:
    int plays_ = 0;
};

// Live effect instances, for the renderer.
struct ActiveFeedback {
    FeedbackEffect effect;
    Vec3 origin{0.f};  // world position of the player when it played
    float age = 0.f;
    std::uint32_t seed = 0;
    // Scale punch: the target's scale before the punch, and the target's id (a destroyed or
    // replaced object is never touched).
    Vec3 baseScale{1.f};
    std::uint64_t targetId = 0;

    float progress() const { return effect.duration > 0.f ? age / effect.duration : 1.f; }
};

class FeedbackSystem : public Service {
public:
    static constexpr int kMaxActive = 128;  // the oldest instance makes room beyond this

    explicit FeedbackSystem(Engine& engine);
    ~FeedbackSystem() override;  // puts punched targets back to their scale

    void EndFrame() override;  // ages effects by unscaled time, drops finished ones
    void Add(const FeedbackEffect& e, Vec3 origin);
    const std::vector<ActiveFeedback>& active() const { return active_; }

    Vec3 CameraShakeOffset() const;
    Color ScreenFlash() const;  // alpha 0 when no flash runs
    // Punch factor of a target's scale now: 1 when no punch runs on it.
    float PunchScale(const SceneObject* target) const;

    // The shape of every effect over its life, progress 0..1.
    static float PunchCurve(float progress);  // 0 → up to 1 → back to 0
    static float FadeCurve(float progress);   // 1 → 0
    static Vec3 ParticlePosition(const ActiveFeedback& burst, int particle);
    static float ParticleAlpha(const ActiveFeedback& burst);

private:
    void ApplyPunch(ActiveFeedback& a, bool ending);
    SceneObject* PunchTarget(const ActiveFeedback& a) const;

    Engine& engine_;
    std::vector<ActiveFeedback> active_;
    std::uint32_t seed_ = 1;
};

}  // namespace eng
