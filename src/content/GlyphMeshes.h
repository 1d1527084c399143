#pragma once
// Block glyphs for the numbers that stand in the 3D world: the digits in seven segments and a
// plus sign. Each glyph is one unit tall and sits on its origin (baseline at y = 0, centred on
// x), a thin slab that reads from the front and from above.
#include <string_view>

#include "platform/render/Render.h"

namespace content {

// The characters BuildGlyph knows.
inline constexpr std::string_view kGlyphChars = "0123456789+";
// Distance between the origins of two characters of a line.
inline constexpr float kGlyphAdvance = 0.78f;

// Fills `out` with the glyph of `c`; returns false (and leaves `out` empty) for any other.
bool BuildGlyph(char c, eng::Color face, eng::Mesh& out);

}  // namespace content
