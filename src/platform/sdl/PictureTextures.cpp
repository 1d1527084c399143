#include "platform/sdl/PictureTextures.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/render/Render.h"
#include "platform/render/SolidTexels.h"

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
    e.paintedWidth = e.paintedHeight = 0;
    if (!e.texture) gl::GenTextures(1, &e.texture);
    gl::BindTexture(GL_TEXTURE_2D, e.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stored bottom-up, as GL wants them: texture v = 0 is the picture's bottom.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic.width, pic.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic.rgba.data());
    ++uploads_;
    Sized(e, pic.width, pic.height);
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

GLuint PictureTextures::GetSized(const Picture& pic, int width, int height) {
    // A texture past this on either side costs memory no screen needs.
    constexpr int kLargestSide = 2048;
    constexpr float kRepaintChange = 0.08f;
    if (!pic.paintAt || width <= 0 || height <= 0) return Get(pic);
    if (width > kLargestSide || height > kLargestSide) {
        const float k = static_cast<float>(kLargestSide) / static_cast<float>(std::max(width, height));
        width = std::max(1, static_cast<int>(static_cast<float>(width) * k));
        height = std::max(1, static_cast<int>(static_cast<float>(height) * k));
    }
    Entry& e = textures_[&pic];
    auto near = [&](int have, int want) {
        return std::abs(have - want) <= static_cast<int>(static_cast<float>(want) * kRepaintChange);
    };
    e.drawnAt = frame_;
    if (e.texture && e.paintedWidth > 0 && near(e.paintedWidth, width) && near(e.paintedHeight, height))
        return e.texture;
    // One full-screen picture at a time: another one not drawn this frame (the last screen's
    // background) is given back before this one is painted, not left for the idle sweep. One of
    // the same size hands over its texture instead: the driver keeps a deleted texture's pixels
    // while its last draw still names it, so a new texture would sit beside them for a while,
    // where painting into the old one reuses its storage.
    for (auto& [other, o] : textures_)
        if (&o != &e && o.texture && o.paintedWidth > 0 && o.drawnAt != frame_) {
            if (!e.texture && o.paintedWidth == width && o.paintedHeight == height) std::swap(e.texture, o.texture);
            Release(o);
        }
    // Painted and sent a band of rows at a time, through a buffer that goes once the texture has
    // the last band: a full-screen picture is megabytes, the driver keeps its own copy, and a
    // whole one held beside it would add to the moment of a scene change, when memory peaks.
    constexpr int kBandRows = 32;
    if (!e.texture) gl::GenTextures(1, &e.texture);
    gl::BindTexture(GL_TEXTURE_2D, e.texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    std::vector<std::uint8_t> band;
    for (int y0 = 0; y0 < height; y0 += kBandRows) {
        const int y1 = std::min(height, y0 + kBandRows);
        pic.paintAt(width, height, y0, y1, band);
        if (band.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(y1 - y0) * 4) {
            Release(e);  // a painter that gave less than asked: the picture's own pixels instead
            return Get(pic);
        }
        gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, width, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, band.data());
    }
    ++uploads_;
    Sized(e, width, height);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.paintedWidth = width;
    e.paintedHeight = height;
    // Get() would otherwise take this texture for the picture's own pixels and upload them over it.
    e.version = ~0ull;
    return e.texture;
}

void PictureTextures::Sized(Entry& e, int width, int height) {
    bytes_ -= e.bytes;
    e.bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    bytes_ += e.bytes;
}

void PictureTextures::Release(Entry& e) {
    if (e.texture) gl::DeleteTextures(1, &e.texture);
    e.texture = 0;
    e.paintedWidth = e.paintedHeight = 0;
    e.version = ~0ull;
    bytes_ -= e.bytes;
    e.bytes = 0;
}

void PictureTextures::EndFrame() {
    // Three seconds at 60 frames a second: a screen passed through (a loading screen between
    // two scenes) keeps its picture, one left behind gives it back. Looked at once a second.
    constexpr std::uint64_t kIdleFrames = 180, kLookEvery = 60;
    if (++frame_ % kLookEvery != 0) return;
    for (auto& [pic, e] : textures_)
        if (e.texture && e.paintedWidth > 0 && frame_ - e.drawnAt > kIdleFrames) Release(e);
}

bool PictureTextures::Opaque(const Picture& pic) {
    const std::size_t n = static_cast<std::size_t>(std::max(0, pic.width)) * static_cast<std::size_t>(std::max(0, pic.height));
    if (n == 0 || pic.rgba.size() < n * 4) return false;
    Entry& e = textures_[&pic];
    if (e.opaqueVersion != pic.version) {
        e.opaque = true;
        // Stops at the first alpha below 255.
        for (std::size_t i = 0; i < n && e.opaque; ++i) e.opaque = pic.rgba[i * 4 + 3] == 255;
        e.opaqueVersion = pic.version;
    }
    return e.opaque;
}

bool PictureTextures::Solid(const Picture& pic, Color& color) {
    const int border = std::max(pic.sliceBorder, 0);
    Entry& e = textures_[&pic];
    if (e.solidVersion != pic.version || e.solidBorder != border) {
        e.solid = SolidTexels(pic, border, e.solidColor);
        e.solidVersion = pic.version;
        e.solidBorder = border;
    }
    color = e.solidColor;
    return e.solid;
}

const std::vector<UvRect>& PictureTextures::Coverage(const Picture& pic) {
    // A dozen bands follow a round or pointed outline closely enough; more would cost
    // triangles for a few pixels.
    constexpr int kMaxBands = 12;
    // Map nodes never move, so the returned reference survives later insertions.
    Entry& e = textures_[&pic];
    if (e.coverageVersion != pic.version) {
        PictureCoverage(pic, kMaxBands, e.coverage);
        e.coverageVersion = pic.version;
    }
    return e.coverage;
}

}  // namespace eng::sdl
