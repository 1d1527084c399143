/*
 * Collects coloured, textured triangles on the CPU during a frame and sends them to OpenGL in one
 * upload. Begin clears the last frame, SetTexture and the shape methods fill verts_ and runs_, and
 * End uploads the vertices and issues one draw per non-empty run. Runs stay in submission order,
 * so later shapes cover earlier ones. Init must succeed before a frame is drawn.
 */
#include "platform/sdl/UiBatch.h"

#include <algorithm>

namespace eng::sdl {
namespace {

const char* kUiVertex = R"(
uniform vec2 uScreen;
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
uniform sampler2D uTex;
uniform float uMask;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = uMask > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// The order matches attribute indices 0, 1 and 2 set up in Init; the null entry ends the list.
const char* const kUiAttributes[] = {"aPos", "aUv", "aColor", nullptr};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

bool UiBatch::Init(GlslTarget target) {
    if (!program_.Build("ui", target, kUiVertex, kUiFragment, kUiAttributes)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uMask_ = program_.Uniform("uMask");
    uTex_ = program_.Uniform("uTex");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Counted in vertices, not bytes.
    capacity_ = 16384;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vert)), nullptr, GL_DYNAMIC_DRAW);
    gl::EnableVertexAttribArray(0);
    // The VAO records the buffer bound at this call, so vbo_ is bound beforehand. Offsets 0, 8 and
    // 16 must follow the layout of Vert.
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(8));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vert), reinterpret_cast<void*>(16));
    gl::BindVertexArray(0);
    verts_.reserve(capacity_);
    runs_.reserve(256);

    // One white texel lets plain shapes use the textured shader, since multiplying by white leaves
    // the vertex colour unchanged.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, which this texture lacks.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiBatch::Begin(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    verts_.clear();
    runs_.clear();
    // Opens a first run, because Vertex counts into runs_.back().
    SetTexture(white_, false);
}

void UiBatch::SetTexture(GLuint texture, bool alphaMask) {
    GLint first = static_cast<GLint>(verts_.size());
    if (!runs_.empty()) {
        Run& last = runs_.back();
        if (last.texture == texture && last.alphaMask == alphaMask) return;
        // An empty run can be retargeted: no vertex was added since it opened, so its first index
        // still holds.
        if (last.count == 0) {
            last.texture = texture;
            last.alphaMask = alphaMask;
            return;
        }
    }
    runs_.push_back(Run{texture, alphaMask, first, 0});
}

void UiBatch::Vertex(Vec2 p, Vec2 uv, Color c) {
    verts_.push_back(Vert{p.x, p.y, uv.x, uv.y, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}});
    // Runs are drawn as triangles, so vertices must come in threes before the texture changes.
    ++runs_.back().count;
}

void UiBatch::Triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color col) {
    Vertex(a, ua, col);
    Vertex(b, ub, col);
    Vertex(c, uc, col);
}

void UiBatch::Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
    if (c.a <= 0.f) return;
    Vec2 a = p0, b{p1.x, p0.y}, cc = p1, d{p0.x, p1.y};
    Vec2 ua = uv0, ub{uv1.x, uv0.y}, uc = uv1, ud{uv0.x, uv1.y};
    Triangle(a, b, cc, ua, ub, uc, c);
    Triangle(a, cc, d, ua, uc, ud, c);
}

void UiBatch::End() {
    // Reset before the early return, so an empty frame reports zero.
    drawCalls_ = 0;
    if (verts_.empty()) return;
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    gl::Uniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    gl::Uniform1i(uTex_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (verts_.size() > capacity_) {
        // Takes the vector's own capacity, which has room to spare, so a slowly growing UI does
        // not reallocate the buffer each frame.
        capacity_ = verts_.capacity();
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vert)), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vert)), verts_.data());
    for (const Run& r : runs_) {
        if (r.count == 0) continue;
        gl::BindTexture(GL_TEXTURE_2D, r.texture);
        gl::Uniform1f(uMask_, r.alphaMask ? 1.f : 0.f);
        gl::DrawArrays(GL_TRIANGLES, r.first, r.count);
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

}  // namespace eng::sdl
