#include "run/RiseAndFade.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

void RiseAndFade::Awake() {
    // Hidden parts too: a label's character slots come and go with its text.
    partCount_ = 0;
    more_.clear();
    Gather(*object());
}

void RiseAndFade::Gather(eng::SceneObject& obj) {
    for (const auto& c : obj.components()) {
        if (auto* r = dynamic_cast<eng::MeshRenderer*>(c.get())) {
            const Part part{r, r->color.a};
            if (partCount_ < kInlineParts) inline_[partCount_] = part;
            else more_.push_back(part);
            ++partCount_;
        }
    }
    for (eng::Transform* t : obj.transform()->children()) Gather(*t->object());
}

void RiseAndFade::OnEnable() {
    age_ = 0.f;
    anchor_ = transform()->position();
    ApplyAlpha(1.f);
}

void RiseAndFade::Start() { RetireLater(); }

// A copy the pool keeps comes back for another flight, with a life of its own.
void RiseAndFade::OnRespawn() { RetireLater(); }

void RiseAndFade::RetireLater() {
    if (lifeSeconds > 0.f) eng::Engine::Current().Get<eng::ObjectPool>().Retire(object(), lifeSeconds);
}

void RiseAndFade::Update() {
    const float dt = eng::Time::deltaTime;
    age_ += dt;
    eng::Transform* t = transform();
    if (!holdInWorld) t->localPosition += eng::Vec3(driftSpeed * dt, riseSpeed * dt, 0.f);
    if (spinSpeed != 0.f) {
        float y = t->localEulerAngles.y + spinSpeed * dt;
        if (y >= 360.f || y <= -360.f) y = std::fmod(y, 360.f);
        t->localEulerAngles.y = y;
    }
    if (fadeSeconds > 0.f) ApplyAlpha(1.f - std::clamp((age_ - fadeDelay) / fadeSeconds, 0.f, 1.f));
}

void RiseAndFade::LateUpdate() {
    // After every update, so the parent has made this frame's move already.
    if (holdInWorld) transform()->SetPosition(anchor_ + eng::Vec3(driftSpeed * age_, riseSpeed * age_, 0.f));
}

void RiseAndFade::ApplyAlpha(float share) {
    for (std::size_t i = 0; i < partCount_; ++i) {
        Part& p = PartAt(i);
        p.renderer->color.a = p.baseAlpha * share;
    }
}

void RiseAndFade::Inspect(eng::Inspector& out) const { out.Field("age", age_); }
