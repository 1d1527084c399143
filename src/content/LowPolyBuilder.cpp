/*
 * Builds simple solids out of triangles whose corner order defines the outside. Each shape ends in
 * Triangle, or for CylinderX in the base builder, which appends to the mesh given to the
 * constructor. A shape's corners must be listed counter-clockwise as seen from outside, because
 * nothing here corrects a reversed face. Finish is called after the last shape.
 */
#include "content/LowPolyBuilder.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
constexpr float kTau = 6.28318530718f;
}

void LowPolyBuilder::Triangle(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Color color) {
    // The winding names the outside; MeshBuilder wants a point behind the face instead.
    const eng::Vec3 n = glm::cross(b - a, c - a);
    // Stepping back from the centroid against the normal gives a point behind the face. The test
    // in MeshBuilder::Tri is then positive, so it keeps the winding it was given.
    base_.Tri(a, b, c, color, (a + b + c) / 3.f - n);
}

void LowPolyBuilder::Quad(eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Vec3 d, eng::Color color) {
    // Splits along the diagonal a-c, so the four corners should be flat and convex for the halves
    // to form one clean face.
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void LowPolyBuilder::FlatRect(float x0, float z0, float x1, float z1, float y, eng::Color color) {
    // Sorting lets callers give the corners in any order, as the road does for its left side,
    // where x falls. Unsorted, such a rectangle would face down.
    const float lx = std::min(x0, x1), hx = std::max(x0, x1);
    const float lz = std::min(z0, z1), hz = std::max(z0, z1);
    // Counter-clockwise seen from above (+y): (x, z) then increasing z first.
    Quad({lx, y, lz}, {lx, y, hz}, {hx, y, hz}, {hx, y, lz}, color);
}

void LowPolyBuilder::Box(eng::Vec3 c, eng::Vec3 s, eng::Color color, bool bottom) {
    TaperedBox(c, s, eng::Vec3(0.f), color);
    // The tapered box makes five faces, or 10 triangles, and has no underside. The quad below adds
    // the last two.
    if (!bottom) return;
    const eng::Vec3 h = s * 0.5f;
    const float y = c.y - h.y;
    Quad({c.x - h.x, y, c.z - h.z}, {c.x + h.x, y, c.z - h.z}, {c.x + h.x, y, c.z + h.z}, {c.x - h.x, y, c.z + h.z},
         color);
}

void LowPolyBuilder::TaperedBox(eng::Vec3 c, eng::Vec3 s, eng::Vec3 inset, eng::Color color) {
    const eng::Vec3 h = s * 0.5f;
    const float y0 = c.y - h.y, y1 = c.y + h.y;
    // Bottom corners.
    const eng::Vec3 b0{c.x - h.x, y0, c.z - h.z}, b1{c.x + h.x, y0, c.z - h.z};
    const eng::Vec3 b2{c.x + h.x, y0, c.z + h.z}, b3{c.x - h.x, y0, c.z + h.z};
    // Top corners, pulled in: x on both sides, z at the front (+z) and the back (-z).
    const float tx = h.x - inset.x;
    // The front and back edges move separately, inset.y at +z and inset.z at -z. A depth of 1.4
    // with 0.3 off each end leaves a top 0.8 deep.
    const float tzFront = c.z + h.z - inset.y, tzBack = c.z - h.z + inset.z;
    const eng::Vec3 t0{c.x - tx, y1, tzBack}, t1{c.x + tx, y1, tzBack};
    const eng::Vec3 t2{c.x + tx, y1, tzFront}, t3{c.x - tx, y1, tzFront};
    Quad(t0, t3, t2, t1, color);  // top
    Quad(b0, t0, t1, b1, color);  // back (-z)
    Quad(b2, t2, t3, b3, color);  // front (+z)
    Quad(b1, t1, t2, b2, color);  // right (+x)
    Quad(b3, t3, t0, b0, color);  // left (-x)
}

void LowPolyBuilder::CylinderX(eng::Vec3 c, float r, float width, int sides, eng::Color color, eng::Color cap) {
    // The base builder wants half the width, and fewer than three sides would enclose no volume.
    base_.CylinderX(c, r, width * 0.5f, std::max(sides, 3), color, cap);
}

void LowPolyBuilder::Cone(eng::Vec3 base, float r, float height, int sides, eng::Color color) {
    sides = std::max(sides, 3);
    const eng::Vec3 tip = base + eng::Vec3(0.f, height, 0.f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        const eng::Vec3 p0 = base + eng::Vec3(r * std::cos(a0), 0.f, r * std::sin(a0));
        const eng::Vec3 p1 = base + eng::Vec3(r * std::cos(a1), 0.f, r * std::sin(a1));
        // The angle runs from +x towards +z, so going through the tip before p1 makes the normal
        // point out and up.
        Triangle(p0, tip, p1, color);
    }
}

void LowPolyBuilder::Gem(eng::Vec3 c, float r, float crown, float pavilion, int sides, eng::Color light,
                      eng::Color dark) {
    // An even count keeps the shades alternating all the way round; with an odd one the first and
    // last facets match.
    sides = std::max(sides, 3);
    const eng::Vec3 top = c + eng::Vec3(0.f, crown, 0.f);
    const eng::Vec3 bottom = c - eng::Vec3(0.f, pavilion, 0.f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
        const eng::Vec3 p0 = c + eng::Vec3(r * std::cos(a0), 0.f, r * std::sin(a0));
        const eng::Vec3 p1 = c + eng::Vec3(r * std::cos(a1), 0.f, r * std::sin(a1));
        // Alternate shades so the facets read as cut.
        Triangle(p0, top, p1, (i % 2) ? light : dark);
        // Starting at p1 reverses the order of the upper facet, as this one has to face out and
        // down. Its shade is the opposite of the facet above it.
        Triangle(p1, bottom, p0, (i % 2) ? dark : light);
    }
}

}  // namespace content
