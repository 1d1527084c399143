/*
 * Turns one play request into live instances: each effect in the list goes to the engine's
 * feedback system with the player's current world position, and from then on the system alone ages
 * it.
 */
#include "platform/core/SceneObject.h"
#include "platform/feedback/Feedback.h"

namespace eng {

const char* FeedbackKindName(FeedbackKind k) {
    switch (k) {
        case FeedbackKind::CameraShake: return "camera shake";
        case FeedbackKind::ScreenFlash: return "screen flash";
        case FeedbackKind::ScalePunch: return "scale punch";
        case FeedbackKind::ParticleBurst: return "particle burst";
    }
    return "?";
}

void FeedbackPlayer::PlayFeedbacks() {
    if (effects.empty() || !isActiveAndEnabled() || !Engine::HasCurrent()) return;
    FeedbackSystem& system = Engine::Current().Get<FeedbackSystem>();
    Vec3 origin = transform()->position();
    for (const FeedbackEffect& e : effects) {
        // Add drops a punch that has no target, so the player's own object is filled in on a copy;
        // the configured effect keeps its null.
        if (e.kind == FeedbackKind::ScalePunch && !e.target) {
            FeedbackEffect own = e;
            own.target = object();
            system.Add(own, origin);
        } else {
            system.Add(e, origin);
        }
    }
    ++plays_;
}

void FeedbackPlayer::Inspect(Inspector& out) const {
    out.Field("effects", static_cast<int>(effects.size()));
    out.Field("plays", plays_);
}

}  // namespace eng
