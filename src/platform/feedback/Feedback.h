#pragma once
// Feedback players: a prepared bundle of effects played on request (camera shake, screen flash,
// scale punch, particle burst). Playing records live effect instances that the renderer shows
// and that run out over real time.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace eng {

enum class FeedbackKind { CameraShake, ScreenFlash, ScalePunch, ParticleBurst };

struct FeedbackEffect {
    FeedbackKind kind = FeedbackKind::CameraShake;
    float duration = 0.3f;
    float amplitude = 0.3f;       // shake: units; punch: added scale; burst: speed
    Color color = Color::White(); // flash and burst colour
    int count = 16;               // burst particles
    SceneObject* target = nullptr;  // punch target (nullptr: the player's own object)
};

class FeedbackPlayer : public Behaviour {
public:
    std::vector<FeedbackEffect> effects;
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
};

class FeedbackSystem : public Service {
public:
    explicit FeedbackSystem(Engine& engine);
    void EndFrame() override;  // ages effects by unscaled time, drops finished ones
    void Add(const FeedbackEffect& e, Vec3 origin);
    const std::vector<ActiveFeedback>& active() const { return active_; }

private:
    std::vector<ActiveFeedback> active_;
    std::uint32_t seed_ = 1;
};

}  // namespace eng
