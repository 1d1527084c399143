#pragma once
// What contacts and pick-ups are made of: the floating gem of a close pass, the bonus effect of
// a pick-up zone, the glyphs of the numbers in the world, and the behaviours that road patches
// and traffic cars carry on their triggers. Built once, on first use, and kept for the life of
// the process, like the track's templates.
#include <array>
#include <string_view>

#include "content/GlyphMeshes.h"
#include "platform/core/Template.h"
#include "platform/render/Render.h"
#include "run/MeshLabel.h"

namespace scenes {

struct PickupLibrary {
    std::array<eng::Mesh, content::kGlyphChars.size()> glyphMeshes;
    GlyphSet font;
    eng::Mesh gem;
    eng::Template floatingGem;  // copied at every close pass
    eng::Template bonusEffect;  // copied on entering and leaving a pick-up zone
};

const PickupLibrary& Pickups();

// A gem pick-up on a road patch, already placed, drawn and given its trigger: its counting,
// its "+1" label (child 0), its sparkle and the hiding of a taken gem.
void DressGemPickup(eng::SceneObject& gem, eng::MeshRenderer& look);
// A pick-up zone, already placed and given its trigger: the bonus effect it spawns.
void DressPickupZone(eng::SceneObject& zone);
// A traffic car's pass or hit trigger (told apart by its tag).
void DressTrafficTrigger(eng::SceneObject& trigger);

}  // namespace scenes
