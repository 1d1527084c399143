#pragma once
// Glyphs of the UI font rendered once each, on first use, by SDL2_ttf into one coverage
// texture, at a base size that text of any size is scaled from. Without a font file, a small built-in block font fills
// the same atlas so labels still read.
#include <cstdint>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/sdl/GlFunctions.h"

typedef struct _TTF_Font TTF_Font;

namespace eng::sdl {

class GlyphAtlas {
public:
    static constexpr int kBaseSize = 48;  // pixels; sizes around it stay crisp

    struct Glyph {
        Vec2 uv0{0.f}, uv1{0.f};  // top-left and bottom-right of the cell in the texture
        float width = 0.f, height = 0.f;  // cell size at the base size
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
    const Glyph& Get(char32_t codepoint, bool bold);
    // Line metrics at the base size. A cell's top sits `ascent` above the baseline.
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    GLuint texture() const { return texture_; }
    bool usingBuiltIn() const { return !fonts_[0]; }

private:
    bool Reserve(int w, int h, int& x, int& y);
    void Render(char32_t cp, bool bold, Glyph& g);
    void RenderBuiltIn(char32_t cp, Glyph& g);
    void Store(const std::uint8_t* coverage, int w, int h, int pitch, Glyph& g);

    static constexpr int kAtlasSize = 1024;
    TTF_Font* fonts_[2] = {nullptr, nullptr};  // regular, bold
    GLuint texture_ = 0;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool full_ = false;
    float ascent_ = 38.f, lineHeight_ = 56.f;
    Glyph ascii_[2][128];
    std::unordered_map<std::uint64_t, Glyph> others_;
    Glyph missing_;
};

}  // namespace eng::sdl
