#pragma once
// Builds flat-shaded, vertex-coloured meshes from boxes, extruded side profiles and cylinders.
// Every face gets its own vertices so its normal stays flat.
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace content {

class MeshBuilder {
public:
    explicit MeshBuilder(eng::Mesh& mesh) : mesh_(mesh) {}

    // One triangle, wound so its normal points away from `inside`.
    void Tri(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Color color, eng::Vec3 inside);
    void Quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Color color, eng::Vec3 inside);
    void Box(eng::Vec3 min, eng::Vec3 max, eng::Color color);
    // A convex side profile (points as (z, y), in order around the outline) extruded across x
    // from xMin to xMax. The two flat sides take `sideColor`; edge i (from point i to i + 1)
    // takes edgeColors[i], or `sideColor` when there is no entry.
    void Prism(const std::vector<eng::Vec2>& profileZY, float xMin, float xMax, eng::Color sideColor,
               const std::vector<eng::Color>& edgeColors = {});
    // A cylinder around the x axis.
    void CylinderX(eng::Vec3 center, float radius, float halfWidth, int segments, eng::Color rim,
                   eng::Color cap);

    // Bounds and version, and the arrays cut to size; call once when done.
    void Finish();

private:
    eng::Mesh& mesh_;
};

}  // namespace content
