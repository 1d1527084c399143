#include "platform/sdl/UiBatch.h"

#include <algorithm>

namespace eng::sdl {
namespace {

const char* kUiVertex = R"(
uniform vec2 uScreen;
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in float aMode;
out vec2 vUv;
out vec4 vColor;
out float vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vMode = aMode;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kUiFragment = R"(
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
in float vMode;  // 0 a picture's colours, 1 a coverage mask (glyphs), 2 plain colour
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColor = vColor * (vMode > 1.5 ? vec4(1.0) : vMode > 0.5 ? vec4(1.0, 1.0, 1.0, t.r) : t);
}
)";

// A plain quad this large keeps to a draw of plain colour (a draw more costs less than reading
// a texel for each of its pixels); smaller ones join whatever draw is at hand.
constexpr float kLargePlainPixels = 128.f * 64.f;

const char* const kUiAttributes[] = {"aPos", "aUv", "aColor", "aMode", nullptr};

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

bool UiBatch::Init(GlslTarget target) {
    if (!program_.Build("ui", target, kUiVertex, kUiFragment, kUiAttributes)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uTex_ = program_.Uniform("uTex");
    // Plain colour alone: on a software rasteriser the texel read is about half of what a UI
    // pixel costs, and a shade or a panel's middle is a good share of the screen.
    if (!plain_.Build("ui plain", target, kUiVertex, kVertexColourFragment, kUiAttributes)) return false;
    uPlainScreen_ = plain_.Uniform("uScreen");
    gl::GenVertexArrays(1, &vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A busy screen is a few thousand vertices (the results card about 1,200, a page of text
    // more); a busier one grows the buffer and its runs once.
    capacity_ = 4096;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vert)), nullptr, GL_DYNAMIC_DRAW);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(0));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(8));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vert), reinterpret_cast<void*>(16));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(20));
    gl::BindVertexArray(0);
    verts_.reserve(capacity_);
    runs_.resize(32);
    for (Run& r : runs_) r.verts.reserve(256);
    runs_.reserve(256);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    gl::GenTextures(1, &white_);
    gl::BindTexture(GL_TEXTURE_2D, white_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiBatch::Begin(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    for (std::size_t i = 0; i < used_; ++i) runs_[i].verts.clear();
    used_ = 0;
    texture_ = white_;
    mode_ = kPlain;
}

void UiBatch::SetTexture(GLuint texture, bool alphaMask) {
    // How a vertex reads its texel travels with the vertex, and plain colour reads none.
    mode_ = texture == white_ ? kPlain : alphaMask ? kMask : kPicture;
    texture_ = texture;
}

UiBatch::Run& UiBatch::RunFor(float x0, float y0, float x1, float y1) {
    // Each draw binds one texture, and a UI alternates them (a panel's picture, its text, the
    // next panel): a primitive joins the latest draw of its texture as long as no draw after
    // that one overlaps it, so whatever it covers or is covered by keeps its order. Small plain
    // colour joins any draw, and a draw of plain colour alone takes the first texture that
    // comes, unless it holds a large plain quad: that draw stays plain, for the program that
    // reads no texture.
    const bool large = mode_ == kPlain && (x1 - x0) * (y1 - y0) >= kLargePlainPixels;
    auto fits = [&](const Run& r) {
        if (mode_ == kPlain) return !large || r.texture == white_;
        return r.texture == texture_ || (r.texture == white_ && !r.largePlain);
    };
    for (std::size_t i = used_; i-- > 0;) {
        Run& r = runs_[i];
        if (fits(r)) {
            if (mode_ != kPlain) r.texture = texture_;
            r.largePlain = r.largePlain || large;
            r.x0 = std::min(r.x0, x0), r.y0 = std::min(r.y0, y0);
            r.x1 = std::max(r.x1, x1), r.y1 = std::max(r.y1, y1);
            return r;
        }
        if (r.x0 < x1 && x0 < r.x1 && r.y0 < y1 && y0 < r.y1) break;
    }
    if (used_ == runs_.size()) runs_.emplace_back();
    Run& r = runs_[used_++];
    r.texture = mode_ == kPlain ? white_ : texture_;
    r.largePlain = large;
    r.x0 = x0, r.y0 = y0, r.x1 = x1, r.y1 = y1;
    return r;
}

void UiBatch::Vertex(std::vector<Vert>& out, Vec2 p, Vec2 uv, Color c) const {
    out.push_back(Vert{p.x, p.y, uv.x, uv.y, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {mode_, 0, 0, 0}});
}

void UiBatch::Triangle(Vec2 a, Vec2 b, Vec2 c, Vec2 ua, Vec2 ub, Vec2 uc, Color col) {
    std::vector<Vert>& out = RunFor(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                                    std::max({a.y, b.y, c.y}))
                                 .verts;
    Vertex(out, a, ua, col);
    Vertex(out, b, ub, col);
    Vertex(out, c, uc, col);
}

void UiBatch::Quad(Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color c) {
    if (c.a <= 0.f) return;
    std::vector<Vert>& out =
        RunFor(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)).verts;
    Vec2 a = p0, b{p1.x, p0.y}, cc = p1, d{p0.x, p1.y};
    Vec2 ua = uv0, ub{uv1.x, uv0.y}, uc = uv1, ud{uv0.x, uv1.y};
    Vertex(out, a, ua, c);
    Vertex(out, b, ub, c);
    Vertex(out, cc, uc, c);
    Vertex(out, a, ua, c);
    Vertex(out, cc, uc, c);
    Vertex(out, d, ud, c);
}

void UiBatch::End() {
    drawCalls_ = 0;
    verts_.clear();
    for (std::size_t i = 0; i < used_; ++i) verts_.insert(verts_.end(), runs_[i].verts.begin(), runs_[i].verts.end());
    if (verts_.empty()) return;
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_BLEND);
    // The colour blends by the picture's alpha; the alpha left behind is coverage, so a window
    // the page lays over the world (transparent where no control is) shows it through exactly
    // as much as an opaque window would.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    plain_.Use();
    gl::Uniform2f(uPlainScreen_, static_cast<float>(width_), static_cast<float>(height_));
    program_.Use();
    gl::Uniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    gl::Uniform1i(uTex_, 0);
    bool textured = true;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (verts_.size() > capacity_) {
        capacity_ = verts_.capacity();
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(Vert)), nullptr, GL_DYNAMIC_DRAW);
    }
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(verts_.size() * sizeof(Vert)), verts_.data());
    GLint first = 0;
    for (std::size_t i = 0; i < used_; ++i) {
        const auto count = static_cast<GLsizei>(runs_[i].verts.size());
        if (count == 0) continue;
        const bool plain = runs_[i].texture == white_;
        if (plain == textured) {
            (plain ? plain_ : program_).Use();
            textured = !plain;
        }
        if (!plain) gl::BindTexture(GL_TEXTURE_2D, runs_[i].texture);
        gl::DrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++drawCalls_;
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

}  // namespace eng::sdl
