#include "platform/sdl/SceneTarget.h"

#include "platform/log/Log.h"

namespace eng::sdl {
namespace {

// One quad over the whole window, its corners made from the vertex index: no buffer. Mesa's
// software rasteriser copies a screen-aligned rectangle on its fast path, 64x64 tile by tile, but
// it only finds the rectangle in a list of two triangles (a strip is rasterised as triangles, and
// every tile its diagonal crosses takes the slow path, as does any tile the UI then draws into).
const char* kStretchVertex = R"(
out vec2 vUv;
void main() {
    // Two counter-clockwise triangles: (0,0) (1,0) (1,1), then (0,0) (1,1) (0,1).
    int i = gl_VertexID;
    vec2 p = vec2(i == 1 || i == 2 || i == 4 ? 1.0 : 0.0, i == 2 || i == 4 || i == 5 ? 1.0 : 0.0);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kStretchFragment = R"(
uniform sampler2D uFrame;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = texture(uFrame, vUv);
}
)";

const char* const kNoAttributes[] = {nullptr};

GLuint FrameTexture(int w, int h, bool desktop) {
    GLuint t = 0;
    gl::GenTextures(1, &t);
    gl::BindTexture(GL_TEXTURE_2D, t);
    // An unsized format lets the driver store the layout it is handed. On the desktop that is the
    // window's own byte order, which Mesa's software rasteriser copies on its fast path; OpenGL ES
    // knows only RGBA order.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, desktop ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return t;
}

}  // namespace

SceneTarget::~SceneTarget() {
    Release();
    if (stretchVao_ && gl::DeleteVertexArrays) gl::DeleteVertexArrays(1, &stretchVao_);
}

bool SceneTarget::Init(GlslTarget target) {
    desktop_ = target == GlslTarget::Desktop330;
    if (!stretch_.Build("stretch", target, kStretchVertex, kStretchFragment, kNoAttributes)) return false;
    stretch_.Use();
    gl::Uniform1i(stretch_.Uniform("uFrame"), 0);
    gl::UseProgram(0);
    // Core profiles draw only with a vertex array bound, even one that holds nothing.
    gl::GenVertexArrays(1, &stretchVao_);
    return true;
}

void SceneTarget::Release() {
    if (!gl::DeleteFramebuffers) return;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_);
    if (color_) {
        if (samples_ > 0) gl::DeleteRenderbuffers(1, &color_);
        else gl::DeleteTextures(1, &color_);
    }
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    if (resolveTexture_) gl::DeleteTextures(1, &resolveTexture_);
    fbo_ = color_ = depth_ = resolveFbo_ = resolveTexture_ = 0;
    filter_ = GL_LINEAR;
}

bool SceneTarget::Make(int w, int h, int samples) {
    const bool remade = fbo_ != 0;
    Release();
    // The driver keeps a deleted frame's storage while frames already handed to it still draw
    // into it, so the new one would sit beside it for a while: every step of the dynamic
    // resolution would hold both, megabytes, at once. Steps are seconds apart; waiting here for
    // the queued frames lets the old storage go first.
    if (remade) gl::Finish();
    width_ = w;
    height_ = h;
    samples_ = samples;
    gl::GenFramebuffers(1, &fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (samples > 0) {
        gl::GenRenderbuffers(1, &color_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        color_ = FrameTexture(w, h, desktop_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    }
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 0) {
        // A multisampled frame resolves only at its own size and into the same format (OpenGL ES
        // holds to that strictly), so it resolves into a plain texture first; that one then
        // stretches onto the window, whose format may differ.
        gl::GenFramebuffers(1, &resolveFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        resolveTexture_ = FrameTexture(w, h, desktop_);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveTexture_, 0);
        ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Warning("The off-screen frame could not be made; drawing straight to the window");
        Release();
        failed_ = true;
    }
    return ok;
}

bool SceneTarget::Begin(int w, int h, int samples) {
    if (failed_) return false;
    if (!fbo_ || w != width_ || h != height_ || samples != samples_)
        if (!Make(w, h, samples)) return false;
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::Viewport(0, 0, w, h);
    return true;
}

void SceneTarget::Resolve(int ww, int wh) {
    GLuint frame = color_;
    if (samples_ > 0) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        frame = resolveTexture_;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, ww, wh);
    // Every window pixel is written once, opaque: nothing to test, blend or clear.
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    stretch_.Use();
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, frame);
    // At the window's own size a plain copy: filtering would cost twice as much and change nothing.
    const GLint filter = ww == width_ && wh == height_ ? GL_NEAREST : GL_LINEAR;
    if (filter != filter_) {
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        filter_ = filter;
    }
    gl::BindVertexArray(stretchVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 6);
    gl::BindVertexArray(0);
}

}  // namespace eng::sdl
