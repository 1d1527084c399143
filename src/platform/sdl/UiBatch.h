#pragma once
#include "platform/EngineInternal.h"
// Screen-space triangles for the UI, batched by texture and drawn in submission order. Pixel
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
    void Vertex(Vec2 p, Vec2 uv, Color c);
    // Two triangles; corners counter-clockwise from bottom-left.
    void Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c);
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color col);
    void End();

    GLuint whiteTexture() const { return white_; }
    int drawCalls() const { return drawCalls_; }

private:
    struct Vert {
        float x, y, u, v;
        std::uint8_t c[4];
    };
    struct Run {
        GLuint texture;
        bool alphaMask;
        GLint first;
        GLsizei count;
    };

    GlProgram program_;
    GLint uScreen_ = -1, uMask_ = -1, uTex_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::size_t capacity_ = 0;
    std::vector<Vert> verts_;
    std::vector<Run> runs_;
    int width_ = 1, height_ = 1;
    int drawCalls_ = 0;
};

}  // namespace eng::sdl
