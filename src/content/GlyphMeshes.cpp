#include "content/GlyphMeshes.h"

#include <cstdint>
#include <string>

#include "content/MeshBuilder.h"

namespace content {

namespace {

constexpr float kWidth = 0.6f;
constexpr float kHeight = 1.f;
constexpr float kStroke = 0.16f;
constexpr float kDepth = 0.12f;

// Segments: a top, b top right, c bottom right, d bottom, e bottom left, f top left, g middle.
enum Segment : std::uint8_t { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };

constexpr std::uint8_t kDigits[10] = {
    A | B | C | D | E | F,      // 0
    B | C,                      // 1
    A | B | G | E | D,          // 2
    A | B | G | C | D,          // 3
    F | G | B | C,              // 4
    A | F | G | C | D,          // 5
    A | F | G | E | C | D,      // 6
    A | B | C,                  // 7
    A | B | C | D | E | F | G,  // 8
    A | B | C | D | F | G,      // 9
};

// Centres the slab on z = 0, so a glyph reaches 0.06 to the front and to the back.
void Bar(MeshBuilder& b, float x0, float y0, float x1, float y1, eng::Color c) {
    b.Box({x0, y0, -kDepth * 0.5f}, {x1, y1, kDepth * 0.5f}, c);
}

void Segments(MeshBuilder& b, std::uint8_t on, eng::Color c) {
    const float hw = kWidth * 0.5f, s = kStroke, mid = kHeight * 0.5f;
    if (on & A) Bar(b, -hw, kHeight - s, hw, kHeight, c);
    if (on & B) Bar(b, hw - s, mid, hw, kHeight, c);
    if (on & C) Bar(b, hw - s, 0.f, hw, mid, c);
    if (on & D) Bar(b, -hw, 0.f, hw, s, c);
    if (on & E) Bar(b, -hw, 0.f, -hw + s, mid, c);
    if (on & F) Bar(b, -hw, mid, -hw + s, kHeight, c);
    // The middle bar straddles half height, from 0.42 to 0.58, while B, C, E and F meet at exactly
    // 0.5.
    if (on & G) Bar(b, -hw, mid - s * 0.5f, hw, mid + s * 0.5f, c);
}

}  // namespace

bool BuildGlyph(char c, eng::Color face, eng::Mesh& out) {
    out = eng::Mesh{};
    MeshBuilder b(out);
    if (c == '1') {
        // Not the two right-hand segments: beside a plus sign they read as a bar of their own
        // ("+ |"). A centred stem with a flag and a foot reads as a one.
        const float s = kStroke * 0.5f, hw = kWidth * 0.5f;
        Bar(b, -s, 0.f, s, kHeight, face);
        Bar(b, -hw * 0.75f, kHeight - kStroke * 1.6f, -s, kHeight - kStroke * 0.6f, face);
        Bar(b, -hw * 0.7f, 0.f, hw * 0.7f, kStroke, face);
    } else if (c >= '0' && c <= '9') {
        Segments(b, kDigits[c - '0'], face);
    } else if (c == '+') {
        const float hw = kWidth * 0.5f, s = kStroke * 0.5f, mid = kHeight * 0.5f;
        Bar(b, -hw, mid - s, hw, mid + s, face);
        Bar(b, -s, mid - hw, s, mid + hw, face);
    } else {
        return false;
    }
    out.name = std::string("glyph.") + c;
    b.Finish();
    return true;
}

}  // namespace content
