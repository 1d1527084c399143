/*
 * Walks the UI's canvas trees and turns each visible element into textured or plain triangles for
 * the batch. Draw opens the batch, DrawTree passes every object's rect down to its children and
 * hands it to the image, text or slider drawing, and the batch is closed once the last canvas is
 * done. Text is laid out from glyphs stored at a few tier sizes and scaled to the wanted one.
 * CoversScreen makes the same walk without drawing, so a change to DrawTree's visibility tests
 * belongs in FirstDrawn too. Both entry points set the screen size that the rects are computed
 * from.
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/render/NineSlice.h"
#include "platform/render/Render.h"
#include "platform/sdl/DrawList.h"
#include "platform/ui/UI.h"

namespace eng::sdl {
namespace {

constexpr float kPi = 3.14159265358979f;

// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes read as U+FFFD.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    // The first byte is read unchecked, so the caller must ensure i < s.size(). At least one byte
    // is consumed, so decoding loops always end.
    unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; a continuation byte (0x80 to 0xBF) in lead
    // position gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives 3,
    // then 3 << 6 | 0x29 = U+00E9.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so E2 41 reads as U+FFFD and then
        // 'A'.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// Alpha is left alone, so a tinted element darkens without fading.
Color Tinted(Color c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }
Color Times(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Where a ray from the rect's centre leaves the rect. It compares the distances to the vertical
// and horizontal sides and takes the nearer: in a 200 by 100 rect at 45 degrees they are about 141
// and 71, so the point lies on the top edge, 50 right of and 50 above the centre.
Vec2 BoundaryPoint(Vec4 r, float angle) {
    Vec2 c(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    Vec2 d(std::cos(angle), std::sin(angle));
    float hw = r.z * 0.5f, hh = r.w * 0.5f;
    // A ray parallel to a side gets a huge distance instead of a division by zero, and the other
    // side wins.
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

// The point as a fraction of the rect, so a partly filled picture keeps its texels in place; an
// empty side gives 0.
Vec2 UvOf(Vec4 r, Vec2 p) {
    return Vec2(r.z > 0 ? (p.x - r.x) / r.z : 0.f, r.w > 0 ? (p.y - r.y) / r.w : 0.f);
}

}  // namespace

bool UiRenderer::Init(GlslTarget target) {
    if (!batch_.Init(target)) return false;
    atlas_.Init();
    items_.reserve(2048);
    lines_.reserve(128);
    return true;
}

void UiRenderer::SetGlyphsAhead(std::string_view utf8) {
    std::vector<char32_t> codepoints;
    // No increment here: NextCodepoint moves i itself.
    for (std::size_t i = 0; i < utf8.size();) codepoints.push_back(NextCodepoint(utf8, i));
    atlas_.SetAhead(std::move(codepoints));
}

// Writes three points per triangle and returns the number of points, not triangles; 0 means
// nothing to draw. Four corners split the sweep into at most five triangles, so 15 points are
// enough for any amount.
int UiRenderer::RadialFan(Vec4 r, int origin, bool clockwise, float amount, Vec2* points, int maxPoints) {
    amount = std::clamp(amount, 0.f, 1.f);
    if (amount <= 0.f || maxPoints < 3) return 0;
    static const float kStart[4] = {-kPi / 2, 0.f, kPi / 2, kPi};  // bottom, right, top, left
    float a0 = kStart[std::clamp(origin, 0, 3)];
    // With y up, growing angles turn counter-clockwise, so clockwise negates the step.
    float sign = clockwise ? -1.f : 1.f;
    float sweep = amount * 2.f * kPi;
    // The boundary between two neighbouring corners is one straight edge, so a fan through the
    // corners the sweep passes is exact.
    float offs[8];
    int n = 0;
    offs[n++] = 0.f;
    float hw = r.z * 0.5f, hh = r.w * 0.5f;
    // Corner angles come from the real half sizes, since only a square has them at 45 degrees.
    float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    for (float c : corners) {
        // How far the sweep travels to reach this corner. fmod keeps the sign of its argument, so
        // 4 pi is added first to make it positive. Clockwise from the top of a square, the top
        // right corner comes out at 45 degrees.
        float off = std::fmod((c - a0) * sign + 4.f * kPi, 2.f * kPi);
        // A corner at the very start or end of the sweep would only add a triangle with no area.
        if (off > 1e-5f && off < sweep - 1e-5f) offs[n++] = off;
    }
    for (int i = 2; i < n; ++i)  // at most four corners: an insertion sort
        for (int j = i; j > 1 && offs[j - 1] > offs[j]; --j) std::swap(offs[j - 1], offs[j]);
    offs[n++] = sweep;
    int out = 0;
    // A quarter of a square, clockwise from the top, has offsets 0, 45 and 90 degrees: two
    // triangles, six points. A triangle that does not fit in maxPoints whole is left out.
    for (int i = 0; i + 1 < n && out + 3 <= maxPoints; ++i) {
        points[out++] = Vec2(r.x + hw, r.y + hh);
        points[out++] = BoundaryPoint(r, a0 + sign * offs[i]);
        points[out++] = BoundaryPoint(r, a0 + sign * offs[i + 1]);
    }
    return out;
}

// Expects tex to be the batch's current texture already, and leaves it so.
void UiRenderer::DrawSliced(const Picture& pic, GLuint tex, Vec4 r, Color col) {
    SlicePiece pieces[9];
    const int n = NineSlice(pic, r.x, r.y, r.z, r.w, pieces);
    // A panel's middle is most of its pixels and usually one colour: drawn as that colour, it
    // reads no texel, while the corners keep their picture and stay crisp.
    Color middle;
    const bool solidMiddle = !pic.paintAt && pictures_.Solid(pic, middle);
    for (int k = 0; k < n; ++k) {
        const SlicePiece& p = pieces[k];
        if (solidMiddle && p.middle) {
            batch_.SetTexture(batch_.whiteTexture(), false);
            batch_.Quad(Vec2(p.x0, p.y0), Vec2(p.x1, p.y1), Vec2(0), Vec2(1), Times(col, middle));
            // The pieces after the middle sample the picture again, so its texture goes back.
            batch_.SetTexture(tex, false);
        } else {
            batch_.Quad(Vec2(p.x0, p.y0), Vec2(p.x1, p.y1), Vec2(p.uv.u0, p.uv.v0), Vec2(p.uv.u1, p.uv.v1), col);
        }
    }
}

void UiRenderer::DrawImage(const Image& img, const ObjectParts& parts, Vec4 r) {
    Color col = img.color;
    if (parts.button) {
        // A pressed button darkens; one that cannot be used greys out and fades.
        if (!parts.button->interactable) {
            // Mostly the average, with a tenth of the original hue: (1, 0.4, 0.1) averages 0.5 and
            // becomes (0.45, 0.39, 0.36).
            float grey = (col.r + col.g + col.b) / 3.f;
            col = Color{grey * 0.7f + col.r * 0.1f, grey * 0.7f + col.g * 0.1f, grey * 0.7f + col.b * 0.1f, col.a * 0.6f};
        } else if (parts.button->pressed()) {
            col = Tinted(col, 0.72f);
        }
    }
    // Tested before any picture is looked up, so an invisible image asks for no texture.
    if (col.a <= 0.f || r.z <= 0.f || r.w <= 0.f) return;
    // A picture of one colour (the white one behind shades, bars and flat panels) is that
    // colour: no texel to read for any of its pixels, and no texture to make for it.
    GLuint tex = 0;
    Color solid;
    if (img.sprite && !img.sprite->paintAt && img.sprite->sliceBorder <= 0 && pictures_.Solid(*img.sprite, solid)) {
        col = Times(col, solid);
        if (col.a <= 0.f) return;
    } else if (img.sprite) {
        // A picture with paintAt is requested at the element's own size, rounded to whole pixels:
        // 99.6 asks for 100.
        tex = img.sprite->paintAt
                  ? pictures_.GetSized(*img.sprite, static_cast<int>(r.z + 0.5f), static_cast<int>(r.w + 0.5f))
                  : pictures_.Get(*img.sprite);
    }
    // tex is still 0 for an image without a sprite or with a one-colour one; both draw as plain
    // colour.
    batch_.SetTexture(tex ? tex : batch_.whiteTexture(), false);
    Vec2 p0(r.x, r.y), p1(r.x + r.z, r.y + r.w);
    if (img.type != ImageType::Filled) {
        if (!tex) {
            batch_.Quad(p0, p1, Vec2(0, 0), Vec2(1, 1), col);
            return;
        }
        if (img.sprite->sliceBorder > 0) {
            DrawSliced(*img.sprite, tex, r, col);
            return;
        }
        // Each covered part serves both as texture coordinates and as a fraction of the rect: with
        // x 100 and width 200, u0 = 0.25 starts at pixel 150.
        for (const UvRect& b : pictures_.Coverage(*img.sprite))
            batch_.Quad(Vec2(r.x + r.z * b.u0, r.y + r.w * b.v0), Vec2(r.x + r.z * b.u1, r.y + r.w * b.v1),
                        Vec2(b.u0, b.v0), Vec2(b.u1, b.v1), col);
        return;
    }
    float f = std::clamp(img.fillAmount, 0.f, 1.f);
    if (f <= 0.f) return;
    switch (img.fillMethod) {
        case FillMethod::Horizontal: {
            // Origin 1 fills from the right, anything else from the left. The texture range is cut
            // by the same fraction, so the picture is uncovered rather than squeezed: 0.3 of 200
            // pixels shows the last 60 with u from 0.7 to 1.
            if (img.fillOrigin == 1) {
                batch_.Quad(Vec2(p1.x - r.z * f, p0.y), p1, Vec2(1.f - f, 0.f), Vec2(1, 1), col);
            } else {
                batch_.Quad(p0, Vec2(p0.x + r.z * f, p1.y), Vec2(0, 0), Vec2(f, 1.f), col);
            }
            break;
        }
        case FillMethod::Vertical: {
            // Origin 1 hangs the fill from the top edge, since y grows upwards.
            if (img.fillOrigin == 1) {
                batch_.Quad(Vec2(p0.x, p1.y - r.w * f), p1, Vec2(0.f, 1.f - f), Vec2(1, 1), col);
            } else {
                batch_.Quad(p0, Vec2(p1.x, p0.y + r.w * f), Vec2(0, 0), Vec2(1.f, f), col);
            }
            break;
        }
        case FillMethod::Radial360: {
            Vec2 pts[18];
            int n = RadialFan(r, img.fillOrigin, img.fillClockwise, f, pts, 18);
            for (int i = 0; i + 2 < n; i += 3)
                batch_.Triangle(pts[i], pts[i + 1], pts[i + 2], UvOf(r, pts[i]), UvOf(r, pts[i + 1]),
                                UvOf(r, pts[i + 2]), col);
            break;
        }
    }
}

// Works in three steps: flatten the runs into items, break the items into lines, then place the
// lines by the alignment. items_ and lines_ are members so their storage is reused from one text
// to the next.
void UiRenderer::DrawText(const Text& text, Vec4 r, float scale) {
    const auto& runs = text.runs();
    if (runs.empty() || text.color.a <= 0.f) return;
    const float px = std::max(0.01f, text.fontSize * scale);
    const int tier = GlyphAtlas::TierFor(px);
    // Advances and glyph sizes are in tier pixels; s brings them to the wanted size.
    const float s = px / GlyphAtlas::kTierSize[tier];
    const float lineH = atlas_.lineHeight(tier) * s;
    items_.clear();
    lines_.clear();
    int breaks = 0;
    bool cut = false;
    for (int ri = 0; ri < static_cast<int>(runs.size()) && !cut; ++ri) {
        const std::string& t = runs[ri].text;
        for (std::size_t i = 0; i < t.size();) {
            const char32_t cp = NextCodepoint(t, i);
            // Newlines are counted only under a positive limit. With a limit of 2, the second
            // newline ends the text and is not stored itself.
            cut = cp == U'\n' && text.maxParagraphs > 0 && ++breaks >= text.maxParagraphs;
            if (cut) break;
            // The run index travels with each character because a line can span several runs, each
            // with its own colour.
            items_.push_back(Item{cp, ri});
        }
    }
    // Lines: hard breaks at '\n', soft breaks at the last space that keeps a line in the rect.
    const float maxW = r.z;
    int begin = 0, lastSpace = -1;
    float width = 0.f, widthAtSpace = 0.f;
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        char32_t cp = items_[i].cp;
        if (cp == U'\n') {
            lines_.push_back(Line{begin, i, width});
            begin = i + 1;
            width = 0.f;
            lastSpace = -1;
            continue;
        }
        float adv = atlas_.Get(cp, text.bold, tier).advance * s;
        // Half a pixel of slack absorbs rounding. Requiring i > begin leaves at least one
        // character on a line, however narrow the rect.
        if (width + adv > maxW + 0.5f && i > begin) {
            if (lastSpace >= begin) {
                lines_.push_back(Line{begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                width = 0.f;
                // The space is dropped and the characters already passed are measured again for
                // the new line. With 10-pixel characters and a width of 45, "aa bbb" overflows at
                // the second b: the first line is "aa", 20 wide, and the next restarts at 10.
                for (int k = begin; k < i; ++k) width += atlas_.Get(items_[k].cp, text.bold, tier).advance * s;
            } else if (cp != U' ') {
                // A word too long for the line is split before this character.
                lines_.push_back(Line{begin, i, width});
                begin = i;
                width = 0.f;
            }
            lastSpace = -1;
        }
        // Runs after the overflow test, so a space that itself overflows stays on the line and
        // becomes the next break. The width saved leaves the space out, which keeps centred and
        // right-aligned lines true.
        if (cp == U' ') {
            lastSpace = i;
            widthAtSpace = width;
        }
        width += adv;
    }
    lines_.push_back(Line{begin, static_cast<int>(items_.size()), width});

    // Alignment counts row by row, three to a row: 5 gives column 2 and row 1, right and middle.
    const int a = static_cast<int>(text.alignment);
    const int col = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;  // 0 upper, 1 middle, 2 lower
    const float total = lineH * static_cast<float>(lines_.size());
    // The top edge of the first line; later ones step down from it. Two 20-pixel lines in a rect
    // from 0 to 100 start at 100, 70 or 40.
    float top = row == 0 ? r.y + r.w : row == 1 ? r.y + r.w * 0.5f + total * 0.5f : r.y + total;
    batch_.SetTexture(atlas_.texture(), true);
    for (const Line& line : lines_) {
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.z - line.width) * 0.5f : r.x + r.z - line.width;
        for (int i = line.begin; i < line.end; ++i) {
            const GlyphAtlas::Glyph& g = atlas_.Get(items_[i].cp, text.bold, tier);
            const TextRun& run = runs[items_[i].run];
            // A coloured run keeps its own colour but takes on the text's alpha, so fading the
            // text fades every run.
            Color c = run.colored ? Color{run.color.r, run.color.g, run.color.b, run.color.a * text.color.a} : text.color;
            // Glyphs without width, such as a space, only advance. The quad starts on a whole
            // pixel while x keeps its fraction, so rounding errors do not add up along the line.
            // The v coordinates are swapped because the quad's bottom takes uv1.y.
            if (g.width > 0.f)
                batch_.Quad(Vec2(std::round(x), top - g.height * s), Vec2(std::round(x) + g.width * s, top),
                            Vec2(g.uv0.x, g.uv1.y), Vec2(g.uv1.x, g.uv0.y), c);
            x += g.advance * s;
        }
        top -= lineH;
    }
}

void UiRenderer::DrawSliderLook(const Slider& s, Vec4 r) {
    // A slider built without its own pictures: a track, the filled part, and a round-ish knob.
    float t = std::clamp(s.normalizedValue(), 0.f, 1.f);
    // About a third of the height, at least 6 pixels but no more than the rect: 40 gives 14, 10
    // gives 6, 4 gives 4.
    float h = std::min(r.w, std::max(6.f, r.w * 0.35f));
    float y0 = r.y + (r.w - h) * 0.5f;
    float dim = s.interactable ? 1.f : 0.5f;
    batch_.SetTexture(batch_.whiteTexture(), false);
    batch_.Quad(Vec2(r.x, y0), Vec2(r.x + r.z, y0 + h), Vec2(0), Vec2(1), Color{0.1f, 0.1f, 0.12f, 0.8f * dim});
    batch_.Quad(Vec2(r.x, y0), Vec2(r.x + r.z * t, y0 + h), Vec2(0), Vec2(1), Color{1.f, 0.75f, 0.1f, dim});
    // The knob: a disc the height of the slider, at the value.
    const Vec2 c(r.x + r.z * t, r.y + r.w * 0.5f);
    const float rad = r.w * 0.5f;
    constexpr int kSegments = 20;
    const Color knob{0.95f, 0.95f, 0.95f, dim};
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2.f * kPi * i / kSegments, a1 = 2.f * kPi * (i + 1) / kSegments;
        batch_.Triangle(c, c + rad * Vec2(std::cos(a0), std::sin(a0)), c + rad * Vec2(std::cos(a1), std::sin(a1)),
                        Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), knob);
    }
}

// The rects are worked out on the way down, each from its parent's and the parts the draw
// list already found, so a frame looks no component up.
void UiRenderer::DrawTree(const DrawList& list, const SceneObject& obj, const UIRect* parentRect) {
    // Returning here skips the whole subtree, not just this object.
    if (!obj.activeInHierarchy() || obj.destroyRequested()) return;
    const ObjectParts* parts = list.PartsOf(&obj);
    if (!parts) return;
    UIRect u;
    if (!parentRect) {
        u = parts->canvas ? CanvasUIRect(*parts->canvas, screen_) : UIRect{Vec4(0.f, 0.f, screen_.x, screen_.y), Vec2(1.f)};
    } else {
        // A nested canvas draws in its own turn, by its own sorting order.
        if (parts->canvas) return;
        u = ChildUIRect(*parentRect, parts->rect, obj.transform()->localScale);
    }
    bool image = parts->image && parts->image->enabled();
    bool text = parts->text && parts->text->enabled();
    // The built-in look is for a slider with no image component, even a disabled one, and no
    // children.
    bool slider = parts->slider && parts->slider->enabled() && !parts->image && obj.transform()->childCount() == 0;
    // A panel tweened to scale 0 shows nothing.
    if ((image || text || slider) && u.rect.z > 0.f && u.rect.w > 0.f) {
        if (image) DrawImage(*parts->image, *parts, u.rect);
        if (text) DrawText(*parts->text, u.rect, u.scale.y);
        if (slider) DrawSliderLook(*parts->slider, u.rect);
    }
    // Children come after their parent and so draw over it. They are visited even when the parent
    // has no size, each with its own rect.
    for (const Transform* child : obj.transform()->children()) DrawTree(list, *child->object(), &u);
}

// Measures everything as one line: a newline does not break it.
float UiRenderer::MeasureLine(const char* text, float pixelSize, bool bold) {
    const int tier = GlyphAtlas::TierFor(pixelSize);
    float s = pixelSize / GlyphAtlas::kTierSize[tier], w = 0.f;
    std::string_view str(text);
    for (std::size_t i = 0; i < str.size();) w += atlas_.Get(NextCodepoint(str, i), bold, tier).advance * s;
    return w;
}

// pos is the bottom left of the line. This only adds quads, so beginning and ending the batch is
// up to the caller.
void UiRenderer::DrawLabel(const char* text, Vec2 pos, float pixelSize, Color color, bool bold) {
    const int tier = GlyphAtlas::TierFor(pixelSize);
    float s = pixelSize / GlyphAtlas::kTierSize[tier];
    batch_.SetTexture(atlas_.texture(), true);
    float x = pos.x;
    float top = pos.y + atlas_.lineHeight(tier) * s;
    std::string_view str(text);
    for (std::size_t i = 0; i < str.size();) {
        const GlyphAtlas::Glyph& g = atlas_.Get(NextCodepoint(str, i), bold, tier);
        if (g.width > 0.f)
            batch_.Quad(Vec2(x, top - g.height * s), Vec2(x + g.width * s, top), Vec2(g.uv0.x, g.uv1.y),
                        Vec2(g.uv1.x, g.uv0.y), color);
        x += g.advance * s;
    }
}

// Depth first, parent before children, matching the drawing order. root lets the starting canvas
// through while nested ones are skipped; rect is written only when something is found.
const SceneObject* UiRenderer::FirstDrawn(const DrawList& list, const SceneObject& obj, bool root, Vec4& rect) const {
    // The same walk, and the same tests, as DrawTree.
    if (!obj.activeInHierarchy() || obj.destroyRequested()) return nullptr;
    const ObjectParts* parts = list.PartsOf(&obj);
    if (!parts || (!root && parts->canvas)) return nullptr;
    bool image = parts->image && parts->image->enabled();
    bool text = parts->text && parts->text->enabled();
    bool slider = parts->slider && parts->slider->enabled() && !parts->image && obj.transform()->childCount() == 0;
    if (image || text || slider) {
        UIRect u = ComputeUIRect(obj, screen_);
        if (u.rect.z > 0.f && u.rect.w > 0.f) {
            rect = u.rect;
            return &obj;
        }
    }
    for (const Transform* child : obj.transform()->children())
        if (const SceneObject* found = FirstDrawn(list, *child->object(), false, rect)) return found;
    return nullptr;
}

bool UiRenderer::CoversScreen(const DrawList& list, int width, int height) {
    // FirstDrawn computes rects from screen_, so it is set here rather than relying on an earlier
    // Draw.
    screen_ = Vec2(static_cast<float>(width), static_cast<float>(height));
    for (const Canvas* canvas : list.canvases()) {
        Vec4 r(0.f);
        const SceneObject* first = FirstDrawn(list, *canvas->object(), true, r);
        if (!first) continue;  // this canvas draws nothing; the next one draws first
        const ObjectParts* parts = list.PartsOf(first);
        const Image* img = parts->image && parts->image->enabled() ? parts->image : nullptr;
        // Only a plain, fully opaque image can qualify. Text, sliders and partial fills leave
        // gaps, and a button's look can fade.
        if (!img || img->type != ImageType::Simple || img->color.a < 1.f || parts->button) return false;
        // The rect must reach all four screen edges; larger is fine.
        if (r.x > 0.f || r.y > 0.f || r.x + r.z < screen_.x || r.y + r.w < screen_.y) return false;
        // The first canvas that draws anything settles the answer. Without a sprite the image is a
        // solid colour, already known to be opaque.
        return !img->sprite || pictures_.Opaque(*img->sprite);
    }
    return false;
}

void UiRenderer::Draw(const DrawList& list, int width, int height) {
    screen_ = Vec2(static_cast<float>(width), static_cast<float>(height));
    batch_.Begin(width, height);
    for (const Canvas* canvas : list.canvases()) DrawTree(list, *canvas->object(), nullptr);
    batch_.End();
    // Not on the first frame, which a player waits for.
    if (framesDrawn_++ > 0) atlas_.MakeAhead(kGlyphsAheadPerFrame);
    pictures_.EndFrame();
}

}  // namespace eng::sdl
