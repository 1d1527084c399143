#include "content/MeshBuilder.h"

#include <cmath>

namespace content {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

void MeshBuilder::Tri(Vec3 a, Vec3 b, Vec3 c, Color color, Vec3 inside) {
    Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // The length is twice the triangle's area. Returning here also avoids dividing by zero when
    // corners coincide or lie on one line.
    if (len < 1e-8f) return;  // degenerate: nothing to see
    n /= len;
    const Vec3 centre = (a + b + c) / 3.f;
    if (glm::dot(n, centre - inside) < 0.f) {
        // Exchanging two corners reverses the winding, and the normal is negated to match it.
        std::swap(b, c);
        n = -n;
    }
    // Taken before the pushes, so the indices point at this triangle's own three vertices.
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const Vec3& p : {a, b, c}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(n);
        mesh_.colors.push_back(color);
    }
    mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec3 inside) {
    Tri(a, b, c, color, inside);
    Tri(a, c, d, color, inside);
}

void MeshBuilder::Box(Vec3 lo, Vec3 hi, Color color) {
    const Vec3 in = (lo + hi) * 0.5f;
    const Vec3 p[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                       {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    Quad(p[0], p[1], p[2], p[3], color, in);  // back (-z)
    Quad(p[4], p[5], p[6], p[7], color, in);  // front (+z)
    Quad(p[0], p[3], p[7], p[4], color, in);  // left
    Quad(p[1], p[2], p[6], p[5], color, in);  // right
    Quad(p[3], p[2], p[6], p[7], color, in);  // top
    Quad(p[0], p[1], p[5], p[4], color, in);  // bottom
}

void MeshBuilder::Prism(const std::vector<Vec2>& zy, float xMin, float xMax, Color sideColor,
                        const std::vector<Color>& edgeColors) {
    const std::size_t n = zy.size();
    if (n < 3) return;
    Vec2 c2(0.f);
    for (const Vec2& p : zy) c2 += p;
    // The mean of the corners lies inside a convex outline, so it can serve as the point the faces
    // turn away from. In these pairs x holds z, hence the swapped components below.
    c2 /= static_cast<float>(n);
    const float xMid = (xMin + xMax) * 0.5f;
    const Vec3 inside(xMid, c2.y, c2.x);
    auto at = [&](std::size_t i, float x) { return Vec3(x, zy[i].y, zy[i].x); };
    // A fan from point 0 covers each flat side with n - 2 triangles: a profile of 6 points takes
    // 4. This fills the outline correctly only if it is convex.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        Tri(at(0, xMin), at(i, xMin), at(i + 1, xMin), sideColor, inside);
        Tri(at(0, xMax), at(i, xMax), at(i + 1, xMax), sideColor, inside);
    }
    for (std::size_t i = 0; i < n; ++i) {
        // Wraps round, so the last edge joins the last point to the first.
        const std::size_t j = (i + 1) % n;
        const Color col = i < edgeColors.size() ? edgeColors[i] : sideColor;
        Quad(at(i, xMin), at(j, xMin), at(j, xMax), at(i, xMax), col, inside);
    }
}

void MeshBuilder::CylinderX(Vec3 c, float r, float hw, int segments, Color rim, Color cap) {
    constexpr float kTau = 6.28318530718f;
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
        const Vec3 d0(0.f, std::sin(a0) * r, std::cos(a0) * r);
        const Vec3 d1(0.f, std::sin(a1) * r, std::cos(a1) * r);
        const Vec3 l(-hw, 0.f, 0.f), h(hw, 0.f, 0.f);
        Quad(c + l + d0, c + h + d0, c + h + d1, c + l + d1, rim, c);
        // Each cap is judged from the centre of the opposite cap, which turns it outward along x.
        Tri(c + l, c + l + d0, c + l + d1, cap, c + h);
        Tri(c + h, c + h + d0, c + h + d1, cap, c + l);
    }
}

void MeshBuilder::Finish() {
    // Every face was turned away from its `inside` point, and the builder makes only solids seen
    // from outside (an open bottom stands on the ground, a marking lies face up).
    mesh_.solid = true;
    // Built a face at a time, the arrays grew by doubling: up to half of each is slack, and the
    // garage keeps every car's mesh for as long as the process lives.
    mesh_.positions.shrink_to_fit();
    mesh_.normals.shrink_to_fit();
    mesh_.colors.shrink_to_fit();
    mesh_.indices.shrink_to_fit();
    mesh_.RecomputeBounds();
    ++mesh_.version;
}

}  // namespace content
