#include "run/SpeedLines.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "profile/comunication.h"
#include "run/GameController.h"

namespace {
constexpr float kPi = 3.14159265f;
// Each streak starts at its own point of the cycle, so they never move as one.
constexpr float kPhaseStep = 0.618034f;
}  // namespace

void SpeedLines::Start() {
    const comunication* p = comunication::InfoControl;
    if (!p || p->qualityLevel < minQuality) {
        object()->SetActive(false);
        return;
    }
    for (eng::Transform* t : transform()->children()) {
        auto* rt = t->object()->GetComponent<eng::RectTransform>();
        auto* look = t->object()->GetComponent<eng::Image>();
        // A streak anchored at the right edge has its anchor x at 1 and runs to the right.
        if (rt && look) streaks_.push_back({rt, look, rt->anchorMin.x > 0.5f ? 1.f : -1.f});
    }
}

void SpeedLines::Update() {
    const GameController* gc = GameController::ins;
    const float share = gc ? gc->SpeedShare() : 0.f;
    clock_ += eng::Time::deltaTime * cyclesPerSecond * share;
    clock_ -= std::floor(clock_);
    strength_ = fromShare < 1.f ? std::clamp((share - fromShare) / (1.f - fromShare), 0.f, 1.f) : 0.f;
    for (std::size_t i = 0; i < streaks_.size(); ++i) {
        const Streak& s = streaks_[i];
        float phase = clock_ + kPhaseStep * static_cast<float>(i);
        phase -= std::floor(phase);
        s.rect->anchoredPosition.x = s.out * (-inner + (inner + outer) * phase);
        s.look->color.a = alpha * strength_ * std::sin(kPi * phase);
    }
}

void SpeedLines::Inspect(eng::Inspector& out) const { out.Field("strength", strength_); }
