#include "content/EffectMeshes.h"

#include "content/MeshBuilder.h"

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

// A low puff of smoke: an octahedron squashed a little, so it reads round from any camera and
// never shows a box's square edges.
void Puff(MeshBuilder& b, eng::Vec3 c, float r, eng::Color color) {
    const eng::Vec3 up = c + eng::Vec3(0.f, r * 0.8f, 0.f), down = c - eng::Vec3(0.f, r * 0.8f, 0.f);
    const eng::Vec3 ring[4] = {c + eng::Vec3(r, 0.f, 0.f), c + eng::Vec3(0.f, 0.f, r), c - eng::Vec3(r, 0.f, 0.f),
                               c - eng::Vec3(0.f, 0.f, r)};
    for (int i = 0; i < 4; ++i) {
        b.Tri(ring[i], ring[(i + 1) % 4], up, color, c);
        b.Tri(ring[i], ring[(i + 1) % 4], down, color, c);
    }
}

}  // namespace

// Drawn see-through by its renderer (the scene gives it a faint colour): a trail of puffs that
// grow and rise as they fall behind the wheel.
const eng::Mesh& TyreSmoke() {
    static const eng::Mesh mesh = [] {
        eng::Mesh m;
        m.name = "TyreSmoke";
        MeshBuilder b(m);
        const eng::Color grey{0.72f, 0.72f, 0.75f, 1.f};
        const eng::Color light{0.8f, 0.8f, 0.83f, 1.f};
        Puff(b, {0.f, 0.15f, -0.35f}, 0.16f, grey);
        Puff(b, {-0.05f, 0.25f, -0.8f}, 0.24f, light);
        Puff(b, {0.06f, 0.38f, -1.3f}, 0.3f, grey);
        Puff(b, {-0.04f, 0.5f, -1.85f}, 0.34f, light);
        b.Finish();
        return m;
    }();
    return mesh;
}

}  // namespace content
