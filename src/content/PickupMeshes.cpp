/*
 * Builds two small road objects by naming the mesh, adding shapes through LowPolyBuilder and
 * finishing it. Both functions append, so they expect an empty mesh.
 */
#include "content/PickupMeshes.h"

#include "content/LowPolyBuilder.h"

namespace content {

void BuildGem(eng::Mesh& out) {
    out.name = "pickup.gem";
    LowPolyBuilder b(out);
    // Centred at 1.1, the gem spans y from 0.4 to 1.45 and has 12 facets.
    b.Gem({0.f, 1.1f, 0.f}, 0.55f, 0.35f, 0.7f, 6, eng::Color{0.45f, 1.f, 0.85f, 1.f},
          eng::Color{0.1f, 0.7f, 0.6f, 1.f});
    b.Finish();
}

void BuildPickupPad(float width, float length, eng::Mesh& out) {
    out.name = "pickup.pad";
    LowPolyBuilder b(out);
    const float hw = width * 0.5f, hl = length * 0.5f;
    // Sits above the road markings at 0.01, with the arrows another 0.01 higher, so the layers
    // don't flicker through each other.
    constexpr float y = 0.02f;
    b.FlatRect(-hw, -hl, hw, hl, y, eng::Color{0.1f, 0.35f, 0.75f, 1.f});
    // Three chevrons pointing ahead (+z).
    const eng::Color arrow{0.55f, 0.95f, 1.f, 1.f};
    for (int i = 0; i < 3; ++i) {
        // The arms start at 20, 50 and 80 percent of the length. The last tip reaches 98 percent
        // and stays on the pad.
        const float z = -hl + length * (0.2f + 0.3f * static_cast<float>(i));
        b.Triangle({-hw * 0.7f, y + 0.01f, z}, {0.f, y + 0.01f, z + length * 0.18f}, {0.f, y + 0.01f, z + length * 0.08f},
                   arrow);
        // The mirrored half swaps its last two corners, as mirroring alone would turn it face
        // down.
        b.Triangle({hw * 0.7f, y + 0.01f, z}, {0.f, y + 0.01f, z + length * 0.08f}, {0.f, y + 0.01f, z + length * 0.18f},
                   arrow);
    }
    b.Finish();
}

}  // namespace content
