/*
 * Keeps the live effects in one list, oldest first, and derives what is shown from each one's age
 * and seed. Add appends an instance, EndFrame ages the list and removes what has run out, and the
 * const queries compute shake, flash and particles without changing anything. Scale punches
 * differ: they write to their target's transform, so each path that drops one restores the scale
 * first.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/feedback/Feedback.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;

// A well-mixed 32-bit hash: particles and shake phases come from (seed, index) alone, so the
// renderer can redraw any instance at any age without keeping state.
std::uint32_t Hash(std::uint32_t x) {
    // Every step can be undone (a shifted xor, or a multiply by an odd number), so different
    // inputs never share a hash.
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Keeps the top 24 bits, which a float holds exactly; all 32 could round up to 1.
float Unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.f / 16777216.f); }  // [0, 1)

}  // namespace

FeedbackSystem::FeedbackSystem(Engine& engine) : engine_(engine) { active_.reserve(kMaxActive); }

FeedbackSystem::~FeedbackSystem() {
    // Restoring looks the target up in the engine's world, which must therefore still exist here.
    for (ActiveFeedback& a : active_)
        if (a.effect.kind == FeedbackKind::ScalePunch) ApplyPunch(a, true);
}

SceneObject* FeedbackSystem::PunchTarget(const ActiveFeedback& a) const {
    SceneObject* t = a.effect.target;
    // The order matters: the pointer may dangle, so the world must confirm it before id() reads
    // through it. The id then rules out a new object at the same address.
    if (!t || !engine_.world().Contains(t) || t->id() != a.targetId) return nullptr;
    return t;
}

void FeedbackSystem::ApplyPunch(ActiveFeedback& a, bool ending) {
    SceneObject* t = PunchTarget(a);
    if (!t) return;
    // Scales from the stored base, so frames do not compound: amplitude 0.3 at half progress gives
    // 1.3 times the base.
    float factor = ending ? 1.f : 1.f + a.effect.amplitude * PunchCurve(a.progress());
    t->transform()->localScale = a.baseScale * factor;
}

void FeedbackSystem::Add(const FeedbackEffect& e, Vec3 origin) {
    ActiveFeedback a;
    a.effect = e;
    a.origin = origin;
    a.seed = Hash(seed_++);
    if (e.kind == FeedbackKind::ScalePunch) {
        if (!e.target) return;
        a.targetId = e.target->id();
        a.baseScale = e.target->transform()->localScale;
        // A punch on a target that is still punched restarts it from the true scale.
        for (auto it = active_.begin(); it != active_.end(); ++it) {
            if (it->effect.kind == FeedbackKind::ScalePunch && it->effect.target == e.target &&
                it->targetId == a.targetId) {
                // The scale read above may be mid-punch, say 1.2 for a resting 1; keeping it would
                // leave the target at 1.2 for good.
                a.baseScale = it->baseScale;
                active_.erase(it);
                break;
            }
        }
    }
    // Checked after a restarted punch has given up its place, so restarting one in a full list
    // evicts nothing.
    if (static_cast<int>(active_.size()) >= kMaxActive) {
        if (active_.front().effect.kind == FeedbackKind::ScalePunch) ApplyPunch(active_.front(), true);
        active_.erase(active_.begin());
    }
    active_.push_back(a);
    if (e.kind == FeedbackKind::ScalePunch) ApplyPunch(active_.back(), false);
}

void FeedbackSystem::EndFrame() {
    float dt = Time::unscaledDeltaTime;
    for (ActiveFeedback& a : active_) {
        a.age += dt;
        // Uses the same end test as the removal below, so a punch gets its resting scale before it
        // is erased.
        if (a.effect.kind == FeedbackKind::ScalePunch) ApplyPunch(a, a.age >= a.effect.duration);
    }
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [](const ActiveFeedback& a) { return a.age >= a.effect.duration; }),
                  active_.end());
}

float FeedbackSystem::PunchCurve(float p) {
    // The negated test also catches NaN, and the end returns an exact 0 where the sine of a
    // rounded pi would not.
    if (!(p > 0.f) || p >= 1.f) return 0.f;
    return std::sin(kPi * p);
}

float FeedbackSystem::FadeCurve(float p) { return std::clamp(1.f - p, 0.f, 1.f); }

Vec3 FeedbackSystem::CameraShakeOffset() const {
    Vec3 sum(0.f);
    for (const ActiveFeedback& a : active_) {
        if (a.effect.kind != FeedbackKind::CameraShake) continue;
        float strength = a.effect.amplitude * FadeCurve(a.progress());
        float px = Unit(Hash(a.seed)) * 2.f * kPi;
        float py = Unit(Hash(a.seed ^ 0x9e3779b9U)) * 2.f * kPi;
        // The axes swing at different rates, 23 and 31 cycles per second, with phases from the
        // seed, so simultaneous shakes do not move in step.
        sum.x += strength * std::sin(a.age * 2.f * kPi * 23.f + px);
        sum.y += strength * std::sin(a.age * 2.f * kPi * 31.f + py);
    }
    return sum;
}

Color FeedbackSystem::ScreenFlash() const {
    Color best = Color::Clear();
    for (const ActiveFeedback& a : active_) {
        if (a.effect.kind != FeedbackKind::ScreenFlash) continue;
        float alpha = a.effect.color.a * FadeCurve(a.progress());
        if (alpha > best.a) best = {a.effect.color.r, a.effect.color.g, a.effect.color.b, alpha};
    }
    return best;
}

float FeedbackSystem::PunchScale(const SceneObject* target) const {
    for (const ActiveFeedback& a : active_)
        if (a.effect.kind == FeedbackKind::ScalePunch && a.effect.target == target)
            return 1.f + a.effect.amplitude * PunchCurve(a.progress());
    return 1.f;
}

Vec3 FeedbackSystem::ParticlePosition(const ActiveFeedback& burst, int particle) {
    std::uint32_t h = Hash(burst.seed + 0x632be5abU * static_cast<std::uint32_t>(particle + 1));
    // A direction spread evenly over the sphere, and a speed between half and all of the burst's.
    float z = Unit(h) * 2.f - 1.f;
    float phi = Unit(Hash(h)) * 2.f * kPi;
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    Vec3 dir(r * std::cos(phi), r * std::sin(phi), z);
    float speed = burst.effect.amplitude * (0.5f + 0.5f * Unit(Hash(h ^ 0x85ebca6bU)));
    // Drag: particles slow to rest as the burst ends.
    float p = std::clamp(burst.progress(), 0.f, 1.f);
    // The integral of a speed falling linearly to zero: speed 2 over 1 second covers 0.75 by half
    // time and 1 at the end.
    float travelled = speed * burst.effect.duration * (p - 0.5f * p * p);
    return burst.origin + dir * travelled;
}

float FeedbackSystem::ParticleAlpha(const ActiveFeedback& burst) {
    return burst.effect.color.a * FadeCurve(burst.progress());
}

}  // namespace eng
