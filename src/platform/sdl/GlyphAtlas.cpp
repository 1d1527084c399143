#include "platform/sdl/GlyphAtlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/core/Engine.h"
#include "platform/host/TestHost.h"

namespace eng::sdl {
namespace {

// The built-in block font: 3 x 5 cells, rows top to bottom, '#' set. Lower case reads as upper.
struct BlockGlyph {
    char c;
    const char* rows;  // 15 characters
};
constexpr BlockGlyph kBlockFont[] = {
    {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"}, {'3', "###..#.##..####"},
    {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"}, {'7', "###..#..#.#..#."},
    {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"}, {'B', "##.#.###.#.###."},
    {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"}, {'F', "####..##.#..#.."},
    {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"}, {'J', "..#..#..##.#.#."},
    {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.#####.##.##.#"}, {'N', "##.#.##.##.##.#"},
    {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"}, {'R', "##.#.###.#.##.#"},
    {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"}, {'V', "#.##.##.##.#.#."},
    {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."}, {'Z', "###..#.#.#..###"},
    {'.', ".............#."}, {',', "..........#.#.."}, {':', "....#.....#...."}, {'!', ".#..#..#.....#."},
    {'?', "##...#.#.....#."}, {'-', "......###......"}, {'+', "....#.###.#...."}, {'/', "..#..#.#.#..#.."},
    {'%', "#.#..#.#.#..#.#"}, {'(', ".#.#..#..#...#."}, {')', ".#...#..#..#.#."}, {'\'', ".#..#.........."},
    {'"', "#.##.#........."}, {'<', "..#.#.#...#...#"}, {'>', "#...#...#.#.#.."}, {'=', "...###...###..."},
    {'_', "............###"}, {'*', "#.#.#.#.#......"}, {'#', "#.#####.#####.#"}, {'$', ".####..#..####."},
    {'&', ".#.#.#.#.#.#.##"},
};
// Block pixels per tier size: five rows of them make a capital's height.
int BlockPixel(int tierSize) { return std::max(1, tierSize / 7); }

// A linear search is enough because each result is cached by Get. Returns null for a character the
// table lacks, and RenderBuiltIn then draws its box.
const char* BlockRows(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') cp = cp - 'a' + 'A';
    for (const BlockGlyph& g : kBlockFont)
        if (static_cast<char32_t>(static_cast<unsigned char>(g.c)) == cp) return g.rows;
    return nullptr;
}

}  // namespace

// The texture can only be deleted while its GL context is current; the check on the function
// pointer covers an atlas destroyed when the GL functions are not loaded.
GlyphAtlas::~GlyphAtlas() {
    for (auto& tier : fonts_)
        for (TTF_Font*& f : tier)
            if (f) TTF_CloseFont(f);
    if (texture_ && gl::DeleteTextures) gl::DeleteTextures(1, &texture_);
}

namespace {

// The font library keeps each font's file open for as long as the font lives; opened here with
// close-on-exec, so a program the game starts (the browser) inherits none of them.
TTF_Font* OpenFont(const std::string& file, int size) {
    std::FILE* f = std::fopen(file.c_str(), "rbe");
    if (!f) return nullptr;
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_TRUE);
    if (!rw) {
        std::fclose(f);
        return nullptr;
    }
    return TTF_OpenFontRW(rw, 1, size);
}

}  // namespace

void GlyphAtlas::Init() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Warning(std::string("The font library did not start (") + TTF_GetError() + "); using the built-in font");
    } else {
        // The font comes from the host; an atlas made outside any engine uses the test host's.
        TestHost standIn;
        Host& host = Engine::HasCurrent() ? Engine::Current().host() : standIn;
        std::string regular = host.FontFile(false);
        std::string bold = host.FontFile(true);
        for (int t = 0; t < kTiers && !regular.empty(); ++t) {
            fonts_[t][0] = OpenFont(regular, kTierSize[t]);
            if (fonts_[t][0] && !bold.empty() && bold != regular) fonts_[t][1] = OpenFont(bold, kTierSize[t]);
        }
        if (!fonts_[0][0]) Log::Warning("No DejaVu Sans font found (install fonts-dejavu-core); using the built-in font");
    }
    for (int t = 0; t < kTiers; ++t) {
        if (fonts_[t][0]) {
            ascent_[t] = static_cast<float>(TTF_FontAscent(fonts_[t][0]));
            lineHeight_[t] = static_cast<float>(TTF_FontLineSkip(fonts_[t][0]));
        } else {
            ascent_[t] = 5.f * BlockPixel(kTierSize[t]) + kTierSize[t] * 0.1f;
            lineHeight_[t] = 7.f * BlockPixel(kTierSize[t]) + kTierSize[t] * 0.1f;
        }
    }
    // Room for the largest glyph of the large tier, so glyphs made mid-run allocate nothing.
    alpha_.reserve(static_cast<std::size_t>(kTierSize[kTiers - 1]) * kTierSize[kTiers - 1] * 3);
    gl::GenTextures(1, &texture_);
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    // Cleared band by band: the gaps between cells must read as empty, and one band of zeros
    // is all the memory that takes.
    constexpr int kBand = 64;
    std::vector<std::uint8_t> zero(static_cast<std::size_t>(kAtlasWidth) * kBand, 0);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasWidth, kAtlasHeight, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    for (int y = 0; y < kAtlasHeight; y += kBand)
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kAtlasWidth, std::min(kBand, kAtlasHeight - y), GL_RED,
                          GL_UNSIGNED_BYTE, zero.data());
    // Plain bilinear, as every UI texture: a software rasteriser builds a shader per sampler
    // state, and a mipmapped atlas alone cost the first frame some 70 ms (measured).
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Glyphs are rendered when first drawn (a scene shows a few dozen of the 190 printable
    // ASCII ones); rendering them all up front would cost a tenth of a second of start-up.
}

// Claims a w by h cell and returns its top-left corner in x and y, or false with both untouched.
// The pen starts at 1 and moves on by the size plus 1, which leaves an empty texel around each
// cell so that bilinear sampling does not pick up a neighbour. A 15 wide cell at x = 1 moves the
// pen to 17.
bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    if (full_ || w + 2 > kAtlasWidth || h + 2 > kAtlasHeight) return false;
    if (penX_ + w + 1 > kAtlasWidth) {
        // The next row starts below the tallest cell of this one, whatever the heights of the
        // others.
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 > kAtlasHeight) {
        // This is final: later requests are refused at the top, even for smaller cells that might
        // still fit, and so the warning appears once.
        full_ = true;
        Log::Warning("The glyph atlas is full; further new characters are not drawn");
        return false;
    }
    x = penX_;
    y = penY_;
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    return true;
}

void GlyphAtlas::Store(const std::uint8_t* coverage, int w, int h, Glyph& g) {
    int x = 0, y = 0;
    if (!Reserve(w, h, x, y)) return;
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RED, GL_UNSIGNED_BYTE, coverage);
    ++uploads_;
    const float sx = 1.f / kAtlasWidth, sy = 1.f / kAtlasHeight;
    g.uv0 = Vec2(x * sx, y * sy);
    g.uv1 = Vec2((x + w) * sx, (y + h) * sy);
    g.width = static_cast<float>(w);
    g.height = static_cast<float>(h);
    g.present = true;
}

void GlyphAtlas::Render(char32_t cp, bool bold, int tier, Glyph& g) {
    const bool boldFace = bold && fonts_[tier][1];
    TTF_Font* font = fonts_[tier][boldFace ? 1 : 0];
    if (!font) {
        RenderBuiltIn(cp, tier, g);
        return;
    }
    // Without a bold file the regular face is emboldened.
    const bool synthetic = bold && !boldFace;
    if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics32(font, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy, &advance) != 0) {
        if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
        return;
    }
    g.advance = static_cast<float>(advance);
    if (cp != U' ') {
        SDL_Surface* s = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), SDL_Color{255, 255, 255, 255});
        if (s) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            if (argb) {
                alpha_.resize(static_cast<std::size_t>(argb->w) * argb->h);
                SDL_LockSurface(argb);
                for (int y = 0; y < argb->h; ++y) {
                    const auto* row = static_cast<const std::uint32_t*>(argb->pixels) + y * (argb->pitch / 4);
                    for (int x = 0; x < argb->w; ++x) alpha_[y * argb->w + x] = static_cast<std::uint8_t>(row[x] >> 24);
                }
                SDL_UnlockSurface(argb);
                Store(alpha_.data(), argb->w, argb->h, g);
                SDL_FreeSurface(argb);
            }
        }
    }
    g.present = true;
    if (synthetic) TTF_SetFontStyle(font, TTF_STYLE_NORMAL);
}

void GlyphAtlas::RenderBuiltIn(char32_t cp, int tier, Glyph& g) {
    const int kBlockPixel = BlockPixel(kTierSize[tier]);
    g.advance = 4.f * kBlockPixel;
    g.present = true;
    if (cp == U' ') return;
    const char* rows = BlockRows(cp);
    // A character the block font lacks shows as a hollow box.
    static const char* kBox = "####.##.##.####";
    if (!rows) rows = kBox;
    const int w = 3 * kBlockPixel, h = static_cast<int>(lineHeight_[tier]);
    std::vector<std::uint8_t>& cov = alpha_;
    cov.assign(static_cast<std::size_t>(w) * h, 0);
    const int top = std::max(0, static_cast<int>(ascent_[tier]) - 5 * kBlockPixel);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            if (rows[r * 3 + c] == '#')
                for (int y = 0; y < kBlockPixel; ++y)
                    for (int x = 0; x < kBlockPixel; ++x) cov[(top + r * kBlockPixel + y) * w + c * kBlockPixel + x] = 255;
    Store(cov.data(), w, h, g);
}

void GlyphAtlas::MakeAhead(int count) {
    constexpr int kAscii = kTiers * 2 * 128;
    for (; count > 0 && aheadAt_ < kAscii; ++aheadAt_) {
        const int tier = aheadAt_ / 256, b = aheadAt_ / 128 % 2;
        const char32_t cp = static_cast<char32_t>(aheadAt_ % 128);
        if (cp <= 32 || cp == 127) continue;
        Glyph& g = ascii_[tier][b][cp];
        if (g.present) continue;
        Render(cp, b == 1, tier, g);
        --count;
    }
    const int others = kTiers * 2 * static_cast<int>(aheadOthers_.size());
    for (; count > 0 && aheadAt_ < kAscii + others; ++aheadAt_, --count) {
        const int k = aheadAt_ - kAscii;
        Get(aheadOthers_[static_cast<std::size_t>(k / (kTiers * 2))], k % 2 == 1, k / 2 % kTiers);
    }
    if (aheadAt_ >= kAscii + others && !fontCachesDropped_) {
        // The font library keeps a copy of every glyph it renders, about a megabyte for the
        // large tier, which the atlas now holds itself. Setting a font's size again empties its
        // cache; a glyph rendered later caches only itself.
        for (int t = 0; t < kTiers; ++t)
            for (TTF_Font* f : fonts_[t])
                if (f) TTF_SetFontSize(f, kTierSize[t]);
        fontCachesDropped_ = true;
    }
}

const GlyphAtlas::Glyph& GlyphAtlas::Get(char32_t cp, bool bold, int tier) {
    tier = std::clamp(tier, 0, kTiers - 1);
    int b = bold ? 1 : 0;
    if (cp < 128) {
        Glyph& g = ascii_[tier][b][cp];
        if (!g.present && cp >= 32) Render(cp, bold, tier, g);
        return g.present ? g : missing_;
    }
    Glyph& g = others_.try_emplace(OtherKey(cp, b, tier)).first->second;
    if (!g.present) {
        Render(cp, bold, tier, g);
        if (!g.present) RenderBuiltIn(U'?', tier, g);
    }
    return g;
}

void GlyphAtlas::SetAhead(std::vector<char32_t> codepoints) {
    aheadOthers_ = std::move(codepoints);
    // Their slots are made now, so making the glyphs in the first frames allocates nothing.
    for (char32_t cp : aheadOthers_)
        if (cp >= 128)
            for (int tier = 0; tier < kTiers; ++tier)
                for (int b = 0; b < 2; ++b) others_.try_emplace(OtherKey(cp, b, tier));
}

}  // namespace eng::sdl
