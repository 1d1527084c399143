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

const eng::Mesh& TyreSmoke() {
    static const eng::Mesh mesh = [] {
        eng::Mesh m;
        m.name = "TyreSmoke";
        MeshBuilder b(m);
        const eng::Color grey{0.78f, 0.78f, 0.8f, 1.f};
        const eng::Color light{0.88f, 0.88f, 0.9f, 1.f};
        b.Box({-0.18f, 0.f, -0.5f}, {0.18f, 0.3f, -0.15f}, grey);
        b.Box({-0.25f, 0.1f, -1.0f}, {0.2f, 0.45f, -0.55f}, light);
        b.Box({-0.15f, 0.2f, -1.5f}, {0.3f, 0.6f, -1.05f}, grey);
        b.Finish();
        return m;
    }();
    return mesh;
}

}  // namespace content
