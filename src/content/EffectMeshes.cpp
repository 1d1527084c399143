#include "content/EffectMeshes.h"

#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace content {

const eng::Mesh& WindStreak() {
    static const eng::Mesh mesh = [] {
        eng::Mesh m;
        m.name = "WindStreak";
        MeshBuilder b(m);
        b.Box({-0.02f, -0.02f, -1.5f}, {0.02f, 0.02f, 1.5f}, {0.92f, 0.95f, 1.f, 1.f});
        b.Finish();
        return m;
    }();
    return mesh;
}

namespace {

constexpr float kTau = 6.28318530718f;

// Appends one triangle with its own corner colours, wound to face `outward`'s side.
void SoftTri(eng::Mesh& m, eng::Vec3 a, eng::Vec3 b, eng::Vec3 c, eng::Color ca, eng::Color cb, eng::Color cc,
             eng::Vec3 na, eng::Vec3 nb, eng::Vec3 nc, eng::Vec3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.f) {
        std::swap(b, c);
        std::swap(cb, cc);
        std::swap(nb, nc);
    }
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {na, nb, nc});
    m.colors.insert(m.colors.end(), {ca, cb, cc});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A puff of smoke: a rounded ball whose normals follow the ball rather than its facets, so it
// shades as one soft round shape, and whose rim fades out where it turns away (seen from the
// chase camera, behind and above). Two rings of latitude keep it cheap.
void Puff(eng::Mesh& m, eng::Vec3 c, float r, float alpha) {
    constexpr int kAround = 8;
    constexpr int kRings = 4;  // poles included
    auto point = [&](int ring, int k) {
        const float lat = 3.14159265f * (static_cast<float>(ring) / kRings - 0.5f);
        const float lon = kTau * static_cast<float>(k) / kAround;
        return eng::Vec3(std::cos(lat) * std::cos(lon), std::sin(lat) * 0.8f, std::cos(lat) * std::sin(lon));
    };
    auto color = [&](eng::Vec3 n) {
        // Thicker toward the camera's side (up and behind), thin at the far rim.
        const float facing = std::clamp(0.55f + 0.45f * glm::dot(n, glm::normalize(eng::Vec3(0.f, 0.7f, -1.f))), 0.f, 1.f);
        return eng::Color{0.8f, 0.8f, 0.83f, alpha * facing};
    };
    for (int ring = 0; ring < kRings; ++ring)
        for (int k = 0; k < kAround; ++k) {
            const eng::Vec3 p00 = point(ring, k), p01 = point(ring, k + 1);
            const eng::Vec3 p10 = point(ring + 1, k), p11 = point(ring + 1, k + 1);
            const eng::Vec3 mid = glm::normalize(p00 + p01 + p10 + p11);
            auto tri = [&](eng::Vec3 a, eng::Vec3 b, eng::Vec3 d) {
                if (glm::length(glm::cross(b - a, d - a)) < 1e-6f) return;  // at a pole
                const eng::Vec3 na = glm::normalize(a), nb = glm::normalize(b), nd = glm::normalize(d);
                SoftTri(m, c + a * r, c + b * r, c + d * r, color(na), color(nb), color(nd), na, nb, nd, mid);
            };
            tri(p00, p01, p11);
            tri(p00, p11, p10);
        }
}

}  // namespace

// Drawn see-through by its renderer (the scene gives it a faint colour): a trail of puffs that
// grow, rise and thin out as they fall behind the wheel.
const eng::Mesh& TyreSmoke() {
    static const eng::Mesh mesh = [] {
        eng::Mesh m;
        m.name = "TyreSmoke";
        Puff(m, {0.f, 0.15f, -0.35f}, 0.16f, 1.f);
        Puff(m, {-0.05f, 0.25f, -0.8f}, 0.24f, 0.85f);
        Puff(m, {0.06f, 0.38f, -1.3f}, 0.3f, 0.65f);
        Puff(m, {-0.04f, 0.5f, -1.85f}, 0.34f, 0.45f);
        m.RecomputeBounds();
        return m;
    }();
    return mesh;
}

// A soft dark blob on the ground, one unit square: a core at full strength that fades to nothing
// at its rounded rim. Scaled to each car's footprint and tinted see-through by the scene.
const eng::Mesh& CarShadow() {
    static const eng::Mesh mesh = [] {
        eng::Mesh m;
        m.name = "CarShadow";
        constexpr int kSides = 16;
        const eng::Vec3 up(0.f, 1.f, 0.f);
        const eng::Color core{1.f, 1.f, 1.f, 1.f}, rim{1.f, 1.f, 1.f, 0.f};
        // A rounded rectangle: a squircle, so a car's corners stay soft without a long taper.
        auto at = [&](int i, float half) {
            const float a = kTau * static_cast<float>(i) / kSides;
            const float cx = std::cos(a), sz = std::sin(a);
            const float x = std::copysign(std::pow(std::fabs(cx), 0.5f), cx);
            const float z = std::copysign(std::pow(std::fabs(sz), 0.5f), sz);
            return eng::Vec3(x * half, 0.f, z * half);
        };
        for (int i = 0; i < kSides; ++i) {
            const eng::Vec3 i0 = at(i, 0.36f), i1 = at(i + 1, 0.36f);
            const eng::Vec3 o0 = at(i, 0.56f), o1 = at(i + 1, 0.56f);
            SoftTri(m, eng::Vec3(0.f), i0, i1, core, core, core, up, up, up, up);
            SoftTri(m, i0, o0, o1, core, rim, rim, up, up, up, up);
            SoftTri(m, i0, o1, i1, core, rim, core, up, up, up, up);
        }
        m.RecomputeBounds();
        return m;
    }();
    return mesh;
}

}  // namespace content
