#pragma once
#include "platform/EngineInternal.h"
// The off-screen frame the 3D pass draws into: scaled down for the low qualities, multisampled
// for the high one, then resolved and stretched onto the window's framebuffer.
#include "platform/sdl/GlProgram.h"

namespace eng::sdl {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    bool Init(GlslTarget target);
    // Binds a target of this size and sample count (made again when either changes). Returns
    // false when the driver refuses it; the caller then draws straight to the window.
    bool Begin(int width, int height, int samples);
    // Stretches the frame onto the window framebuffer (0) of the given size.
    void Resolve(int windowWidth, int windowHeight);
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();
    bool Make(int width, int height, int samples);

    GlProgram stretch_;
    GLuint stretchVao_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;  // color_: a texture, or a renderbuffer when multisampled
    GLuint resolveFbo_ = 0, resolveTexture_ = 0;  // only with multisampling
    int width_ = 0, height_ = 0, samples_ = -1;
    GLint filter_ = GL_LINEAR;  // of the texture the stretch reads
    bool desktop_ = true;
    bool failed_ = false;
};

}  // namespace eng::sdl
