#pragma once
// The gem pick-up and the glowing pad that marks a pick-up zone on the road.
#include "platform/render/Render.h"

namespace content {

// A cut gem hovering about a unit above its origin.
void BuildGem(eng::Mesh& out);
// A flat chevron pad on the road, `width` across and `length` long, centred on its origin.
void BuildPickupPad(float width, float length, eng::Mesh& out);

}  // namespace content
