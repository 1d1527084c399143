#pragma once
// The solids the road scenery, the traffic and the pick-ups are made of (tapered boxes, cones,
// cut gems, flat road markings), emitted through MeshBuilder. Faces are given counter-clockwise
// around their outward normal ((b - a) x (c - a) points out).
#include "content/MeshBuilder.h"
#include "platform/core/Math.h"
#include "platform/render/Render.h"

namespace content {

class LowPolyBuilder {
public:
    explicit LowPolyBuilder(eng::Mesh& mesh) : base_(mesh) {}

    void Triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Color color);
    // a, b, c, d counter-clockwise around the outward normal.
    void Quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Color color);
    // A flat rectangle facing up (+y) at height y, from (x0, z0) to (x1, z1).
    void FlatRect(float x0, float z0, float x1, float z1, float y, eng::Color color);
    // An axis-aligned box; `bottom` false leaves out the face nobody sees (10 triangles, not 12).
    void Box(eng::Vec3 center, eng::Vec3 size, eng::Color color, bool bottom = false);
    // A box whose top face is narrowed and shortened: a car cabin, a roof, a rock.
    // `topInset` is (x, front z, back z) taken off the top face's edges.
    void TaperedBox(eng::Vec3 center, eng::Vec3 size, eng::Vec3 topInset, eng::Color color);
    // A prism along x with `sides` faces round its axis and capped ends: a wheel.
    void CylinderX(eng::Vec3 center, float radius, float width, int sides, eng::Color color, eng::Color capColor);
    // A cone standing on y = base.y with `sides` faces (no bottom): a tree crown.
    void Cone(eng::Vec3 base, float radius, float height, int sides, eng::Color color);
    // A pyramid-like diamond: a crown and a pavilion around a girdle of `sides` points.
    void Gem(eng::Vec3 center, float radius, float crownHeight, float pavilionDepth, int sides, eng::Color light,
             eng::Color dark);

    // Bounds and a new version, so renderers upload the data.
    void Finish() { base_.Finish(); }

private:
    MeshBuilder base_;
};

}  // namespace content
