#pragma once
#include "platform/EngineInternal.h"
// Screen-space triangles for the UI, batched by texture; what overlaps is drawn in submission order. Pixel
// coordinates with y up from the bottom of the window, like the UI model's screen rects.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/sdl/GlProgram.h"

namespace eng::sdl {

class UiBatch {
public:
    bool Init(GlslTarget target);
    void Begin(int width, int height);
    // A texture whose red channel is coverage (the glyph atlas) tints with the vertex colour.
    void SetTexture(GLuint texture, bool alphaMask);
    // Two triangles; corners counter-clockwise from bottom-left.
    void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color col);
    void End();

    GLuint whiteTexture() const { return white_; }
    // The draws laid out since Begin, in order: how many, and each one's texture.
    std::size_t pendingDraws() const { return used_; }
    GLuint pendingTexture(std::size_t i) const { return runs_[i].texture; }
    int drawCalls() const { return drawCalls_; }

private:
    struct Vert {
        float x, y, u, v;
        std::uint8_t c[4];
        std::uint8_t mode[4];  // the first byte: kPicture, kMask or kPlain
    };
    // One draw: its texture (white_ while it holds plain colour only), its vertices and the box
    // round them.
    struct Run {
        GLuint texture = 0;
        bool largePlain = false;  // holds a plain quad large enough to keep the draw plain
        std::vector<Vert> verts;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    static constexpr std::uint8_t kPicture = 0, kMask = 1, kPlain = 2;
    Run& RunFor(float x0, float y0, float x1, float y1);
    void Vertex(std::vector<Vert>& out, Vec2 p, Vec2 uv, Color c) const;

    std::uint8_t mode_ = kPlain;
    GLuint texture_ = 0;

    GlProgram program_, plain_;  // any primitive; plain colour alone
    GLint uScreen_ = -1, uTex_ = -1, uPlainScreen_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vert> verts_;
    std::vector<Run> runs_;  // the first used_ are this frame's, in drawing order
    std::size_t used_ = 0;
    int width_ = 1, height_ = 1;
    int drawCalls_ = 0;
};

}  // namespace eng::sdl
