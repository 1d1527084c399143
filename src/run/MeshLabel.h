#pragma once
// A short line of text standing in the 3D world (the "+1" over a gem, a bonus number), drawn
// as one glyph mesh per character. The label's children are its character slots, each with a
// mesh renderer; the scene makes as many as the longest text needs. Characters without a
// glyph, and slots past the end of the text, are hidden. The line is centred on the label.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/Render.h"
#include "platform/core/Wiring.h"

struct GlyphSet {
    std::array<const eng::Mesh*, 128> glyph{};  // by ASCII code; nullptr: not drawn
    float advance = 1.f;                        // distance between character origins

    const eng::Mesh* Find(char c) const {
        const auto code = static_cast<unsigned char>(c);
        return code < glyph.size() ? glyph[code] : nullptr;
    }
};

class MeshLabel : public eng::Behaviour {
public:
    const GlyphSet* font = nullptr;
    void CheckWiring(eng::Wiring& w) const override { w.Need(font, "font"); }

    // Works before the label has woken, so a spawned tree can set it from any of its hooks.
    void SetText(std::string_view text);
    const std::string& text() const { return text_; }
    void Inspect(eng::Inspector& out) const override;

private:
    void Layout();
    std::string text_;
};
