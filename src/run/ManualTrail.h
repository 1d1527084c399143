#pragma once
// Two tyre marks drawn as lagging polylines: each line's head is pinned beside the object and
// every further point is pulled toward a spot a fixed distance behind its predecessor, so the
// marks bend as the object turns and straighten out after it.
#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Render.h"

enum class LocalDirections : std::int32_t { XAxis = 0, YAxis = 1, ZAxis = 2 };

class ManualTrail : public eng::Behaviour {
public:
    int trailResolution = 0;
    eng::LineRenderer* left_LR = nullptr;
    eng::LineRenderer* right_LR = nullptr;
    std::vector<eng::Vec3> left_LineSegmentPositions;
    std::vector<eng::Vec3> right_LineSegmentPositions;
    std::vector<eng::Vec3> lineSegmentVelocities;
    eng::Vec3 leftPOS{0.f};
    eng::Vec3 rightPOS{0.f};
    float hDis = 0.f;
    float offset = 0.f;
    eng::Vec3 facingDirection{0.f};
    LocalDirections localDirectionToUse = LocalDirections::ZAxis;
    float lagTime = 0.f;

    void Start() override;
    void LateUpdate() override;
    void Inspect(eng::Inspector& out) const override;

private:
    eng::Vec3 GetDirection() const;
};
