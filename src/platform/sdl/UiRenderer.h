#pragma once
#include "platform/EngineInternal.h"
// Draws every shown canvas, lowest sorting order first, each element in hierarchy order:
// images (plain, picture, horizontal/vertical/radial fill), rich text through the glyph
// atlas, the looks of pressed and unusable buttons, and sliders. (Screen flashes are the 3D
// pass's: under the UI, and hidden where an opaque full-screen layer skips that pass.)
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/PictureTextures.h"
#include "platform/sdl/UiBatch.h"

namespace eng {
class Canvas;
class Image;
class Text;
class Slider;
class SceneObject;
struct UIRect;
}  // namespace eng

namespace eng::sdl {

class DrawList;
struct ObjectParts;

// A full-screen layer the game asks for outside the canvases (the advert overlay).
struct OverlayQuad {
    Vec4 rect{0.f};  // x, y, w, h in screen pixels, y up
    Color color;
};

class UiRenderer {
public:
    bool Init(GlslTarget target);
    // UTF-8: characters past ASCII whose glyphs are made ahead with the ASCII ones.
    void SetGlyphsAhead(std::string_view utf8);
    void Draw(const DrawList& list, int width, int height);
    // True when the first thing the UI draws is an opaque picture or colour over the whole
    // screen: then nothing of the 3D pass would show, and it need not be drawn.
    bool CoversScreen(const DrawList& list, int width, int height);

    // Text helpers, also used for overlays. Returns the width in pixels of `text` at `pixelSize`.
    float MeasureLine(const char* text, float pixelSize, bool bold);
    void DrawLabel(const char* text, Vec2 pos, float pixelSize, Color color, bool bold);
    UiBatch& batch() { return batch_; }
    GlyphAtlas& atlas() { return atlas_; }
    int textureUploads() const { return atlas_.uploads() + pictures_.uploads(); }
    std::size_t pictureBytes() const { return pictures_.bytes(); }

    // Radial fill as triangles inside `rect` (for tests of the geometry, and drawing).
    static int RadialFan(Vec4 rect, int origin, bool clockwise, float amount, Vec2* points, int maxPoints);

private:
    struct Item {
        char32_t cp;
        int run;
    };
    struct Line {
        int begin, end;
        float width;
    };

    void DrawTree(const DrawList& list, const SceneObject& obj, const UIRect* parentRect);
    // A nine-slice picture: corners kept, edges and middle stretched.
    void DrawSliced(const Picture& pic, GLuint tex, Vec4 r, Color col);
    void DrawImage(const Image& img, const ObjectParts& parts, Vec4 r);
    void DrawText(const Text& text, Vec4 r, float scale);
    void DrawSliderLook(const Slider& s, Vec4 r);
    // The first element of `obj`'s tree that draws anything, with its rect; nullptr when none.
    const SceneObject* FirstDrawn(const DrawList& list, const SceneObject& obj, bool root, Vec4& rect) const;

    UiBatch batch_;
    GlyphAtlas atlas_;
    static constexpr int kGlyphsAheadPerFrame = 4;
    int framesDrawn_ = 0;
    PictureTextures pictures_;
    Vec2 screen_{1.f};
    std::vector<Item> items_;
    std::vector<Line> lines_;
};

}  // namespace eng::sdl
