#pragma once
#include "platform/EngineInternal.h"
// Glyphs of the UI font rendered once each, on first use, by SDL2_ttf into one coverage
// texture, in two size tiers that text of any size is scaled from: labels from the small one,
// titles and big numbers from the large one, so neither is stretched far. Without a font file, a small built-in block font fills
// the same atlas so labels still read.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/GlFunctions.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

class GlyphAtlas {
public:
    static constexpr int kTiers = 2;
    static constexpr int kTierSize[kTiers] = {36, 88};  // pixels
    // The tier text of this on-screen size draws from.
    static int TierFor(float pixelSize) { return pixelSize > 50.f ? 1 : 0; }

    struct Glyph {
        Vec2 uv0{0.f}, uv1{0.f};  // top-left and bottom-right of the cell in the texture
        float width = 0.f, height = 0.f;  // cell size at the tier's size
        float advance = 0.f;
        bool present = false;
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Opens the fonts (logging once when there is none) and makes the texture.
    void Init();
    // Renders the glyph on first use.
    const Glyph& Get(char32_t codepoint, bool bold, int tier);
    // Renders up to `count` printable ASCII glyphs not yet used, of both tiers and weights, and
    // then those of `SetAhead`'s characters. Called once a frame from the second frame on, it
    // fills the atlas within the first seconds, so a word or a digit first shown mid-run (a
    // popup, a counter) sends nothing to the GPU then.
    void MakeAhead(int count);
    void SetAhead(std::vector<char32_t> codepoints);
    // The line height at a tier's size.
    float lineHeight(int tier) const { return lineHeight_[tier]; }
    GLuint texture() const { return texture_; }
    int uploads() const { return uploads_; }  // glyphs sent to the texture so far

private:
    bool Reserve(int w, int h, int& x, int& y);
    void Render(char32_t cp, bool bold, int tier, Glyph& g);
    void RenderBuiltIn(char32_t cp, int tier, Glyph& g);
    void Store(const std::uint8_t* coverage, int w, int h, Glyph& g);
    static std::uint64_t OtherKey(char32_t cp, int bold, int tier) {
        return (static_cast<std::uint64_t>(cp) << 3) | (static_cast<std::uint64_t>(tier) << 1) | static_cast<std::uint64_t>(bold);
    }

    // Every printable ASCII glyph of both tiers and weights takes about 1.3 million cells: half
    // a 2048-square atlas holds them with room for the rest, at half its memory.
    static constexpr int kAtlasWidth = 2048, kAtlasHeight = 1024;
    TTF_Font* fonts_[kTiers][2] = {};  // per tier: regular, bold
    GLuint texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool full_ = false;
    int aheadAt_ = 0;  // where MakeAhead goes on: tier, weight and character in one count
    bool fontCachesDropped_ = false;
    std::vector<char32_t> aheadOthers_;
    int uploads_ = 0;
    float ascent_[kTiers] = {}, lineHeight_[kTiers] = {};
    Glyph ascii_[kTiers][2][128];
    std::unordered_map<std::uint64_t, Glyph> others_;
    std::vector<std::uint8_t> alpha_;  // one glyph's coverage on its way to the texture
    Glyph missing_;
};

}  // namespace eng::sdl
