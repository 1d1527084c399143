/*
 * Eases one offset towards a target set by speed and brake, and adds it to each camera's base
 * angle.
 */
#include "run/SpeedFov.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "run/GameController.h"

void SpeedFov::Start() {
    if (!run) return;
    cams_ = run->vCams;
    bases_.clear();
    // A null camera still takes a slot, so both lists share indexes.
    for (const eng::VirtualCamera* c : cams_) bases_.push_back(c ? c->fieldOfView : 0.f);
}

void SpeedFov::Update() {
    if (!run || cams_.empty()) return;
    const float share = std::clamp(run->SpeedShare(), 0.f, maxShare);
    const float target = widenDegrees * share - (run->braking() ? brakeDegrees : 0.f);
    const float dt = eng::Time::deltaTime;
    // With easeSeconds 0.5, a 0.1 second frame closes about 18% of the gap.
    if (dt > 0.f) offset_ += (target - offset_) * (easeSeconds > 0.f ? 1.f - std::exp(-dt / easeSeconds) : 1.f);
    for (std::size_t i = 0; i < cams_.size(); ++i)
        if (cams_[i]) cams_[i]->fieldOfView = bases_[i] + offset_;
}

void SpeedFov::Inspect(eng::Inspector& out) const { out.Field("offset", offset_); }
