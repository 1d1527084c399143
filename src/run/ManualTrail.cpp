/*
 * Start finds the line renderers on the first two children, sizes the arrays and lays both lines
 * out straight along the chosen local axis. LateUpdate then re-reads that axis and walks from head
 * to tail, smoothing each point and passing the results to the renderers. The two head positions
 * are taken once, in Start.
 */
#include "run/ManualTrail.h"

#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"

namespace {

eng::LineRenderer* LineOn(eng::SceneObject* obj) { return obj ? obj->GetComponent<eng::LineRenderer>() : nullptr; }

constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();

}  // namespace

void ManualTrail::Start() {
    // A negative resolution counts as zero, which leaves the arrays empty and LateUpdate with
    // nothing to do.
    const int n = trailResolution > 0 ? trailResolution : 0;
    left_LR = LineOn(object()->child(0));
    right_LR = LineOn(object()->child(1));
    if (left_LR) left_LR->SetPositionCount(n);
    if (right_LR) right_LR->SetPositionCount(n);

    const auto size = static_cast<std::size_t>(n);
    left_LineSegmentPositions.assign(size, eng::Vec3(0.f));
    right_LineSegmentPositions.assign(size, eng::Vec3(0.f));
    lineSegmentVelocities.assign(size, eng::Vec3(0.f));

    facingDirection = GetDirection();
    const eng::Vec3 local = transform()->localPosition;
    leftPOS = eng::Vec3(-hDis, local.y, local.z);
    rightPOS = eng::Vec3(hDis, local.y, local.z);
    for (std::size_t i = 0; i < size; ++i) {
        // With an offset of 2 the points start 0, 2, 4 and so on from the head, already at the
        // spacing LateUpdate pulls them toward, so the marks don't unroll at first.
        const eng::Vec3 along = facingDirection * (offset * static_cast<float>(i));
        left_LineSegmentPositions[i] = leftPOS + along;
        right_LineSegmentPositions[i] = rightPOS + along;
    }
}

void ManualTrail::LateUpdate() {
    facingDirection = GetDirection();
    const eng::Vec3 step = facingDirection * offset;
    const float dt = eng::Time::deltaTime;
    const std::size_t n = left_LineSegmentPositions.size();
    for (std::size_t i = 0; i < n; ++i) {
        eng::Vec3& l = left_LineSegmentPositions[i];
        eng::Vec3& r = right_LineSegmentPositions[i];
        if (i == 0) {
            l = leftPOS;
            r = rightPOS;
        } else {
            // Both lines share one velocity per point index: the right point starts from what
            // the left one just left behind.
            eng::Vec3& v = lineSegmentVelocities[i];
            // The predecessor was already updated in this pass, so the loop has to run from the
            // head down. SmoothDamp changes v in place, and the value carries over to the next
            // frame.
            l = eng::SmoothDamp(l, left_LineSegmentPositions[i - 1] + step, v, lagTime, kNoSpeedLimit, dt);
            r = eng::SmoothDamp(r, right_LineSegmentPositions[i - 1] + step, v, lagTime, kNoSpeedLimit, dt);
        }
        const int idx = static_cast<int>(i);
        if (left_LR) left_LR->SetPosition(idx, l);
        if (right_LR) right_LR->SetPosition(idx, r);
    }
}

eng::Vec3 ManualTrail::GetDirection() const {
    const eng::Transform* t = transform();
    switch (localDirectionToUse) {
        case LocalDirections::XAxis: return t->right();
        case LocalDirections::YAxis: return t->up();
        case LocalDirections::ZAxis: return t->forward();
    }
    // Reached only by a value outside the enum. The zero vector makes the step zero, so the points
    // close in on their head.
    eng::Log::Error("The variable 'localDirectionToUse' on the 'ManualTrail' script, located on object " +
                    object()->name + ", was somehow invalid. Please investigate!");
    return eng::Vec3(0.f);
}

void ManualTrail::Inspect(eng::Inspector& out) const {
    out.Field("trailResolution", trailResolution);
    out.Field("hDis", hDis);
    out.Field("offset", offset);
}
