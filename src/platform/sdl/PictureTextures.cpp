#include "platform/sdl/PictureTextures.h"

#include <algorithm>

#include "platform/render/Render.h"

namespace eng::sdl {

PictureTextures::~PictureTextures() {
    if (!gl::DeleteTextures) return;
    for (auto& [p, e] : textures_)
        if (e.texture) gl::DeleteTextures(1, &e.texture);
}

GLuint PictureTextures::Get(const Picture& pic) {
    if (pic.width <= 0 || pic.height <= 0 ||
        pic.rgba.size() < static_cast<std::size_t>(pic.width) * pic.height * 4)
        return 0;
    Entry& e = textures_[&pic];
    if (e.texture && e.version == pic.version && e.width == pic.width && e.height == pic.height &&
        e.data == pic.rgba.data())
        return e.texture;
    if (!e.texture) gl::GenTextures(1, &e.texture);
    gl::BindTexture(GL_TEXTURE_2D, e.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stored bottom-up, as GL wants them: texture v = 0 is the picture's bottom.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic.width, pic.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic.rgba.data());
    ++uploads_;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.version = pic.version;
    e.width = pic.width;
    e.height = pic.height;
    e.data = pic.rgba.data();
    return e.texture;
}

bool PictureTextures::Opaque(const Picture& pic) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, pic.width)) * static_cast<std::size_t>(std::max(0, pic.height));
    if (n == 0 || pic.rgba.size() < n * 4) return false;
    Entry& e = textures_[&pic];
    if (e.opaqueVersion != pic.version) {
        e.opaque = true;
        for (std::size_t i = 0; i < n && e.opaque; ++i) e.opaque = pic.rgba[i * 4 + 3] == 255;
        e.opaqueVersion = pic.version;
    }
    return e.opaque;
}

const std::vector<UvRect>& PictureTextures::Coverage(const Picture& pic) {
    // A dozen bands follow a round or pointed outline closely enough; more would cost
    // triangles for a few pixels.
    constexpr int kMaxBands = 12;
    Entry& e = textures_[&pic];
    if (e.coverageVersion != pic.version) {
        PictureCoverage(pic, kMaxBands, e.coverage);
        e.coverageVersion = pic.version;
    }
    return e.coverage;
}

}  // namespace eng::sdl
