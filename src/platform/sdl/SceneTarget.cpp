#include "platform/sdl/SceneTarget.h"

#include "platform/log/Log.h"

namespace eng::sdl {

SceneTarget::~SceneTarget() { Release(); }

void SceneTarget::Release() {
    if (!gl::DeleteFramebuffers) return;
    if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_);
    GLuint rbs[3] = {color_, depth_, resolveColor_};
    for (GLuint rb : rbs)
        if (rb) gl::DeleteRenderbuffers(1, &rb);
    fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
}

bool SceneTarget::Make(int w, int h, int samples) {
    Release();
    width_ = w;
    height_ = h;
    samples_ = samples;
    gl::GenFramebuffers(1, &fbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl::GenRenderbuffers(1, &color_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    gl::GenRenderbuffers(1, &depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples > 0) {
        // A multisampled frame resolves only at its own size and into the same format (OpenGL ES
        // holds to that strictly), so it resolves into a plain frame first; that one then stretches
        // onto the window, whose format may differ.
        gl::GenFramebuffers(1, &resolveFbo_);
        gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        gl::GenRenderbuffers(1, &resolveColor_);
        gl::BindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, w, h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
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
    GLuint src = fbo_;
    if (samples_ > 0) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        src = resolveFbo_;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, src);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    bool same = ww == width_ && wh == height_;
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::Viewport(0, 0, ww, wh);
}

}  // namespace eng::sdl
