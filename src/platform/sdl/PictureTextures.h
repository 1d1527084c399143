#pragma once
#include "platform/EngineInternal.h"
// GPU copies of pictures, made on first use and again when a picture's version changes.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/PictureCoverage.h"
#include "platform/sdl/GlFunctions.h"

namespace eng {
struct Picture;
}

namespace eng::sdl {

class PictureTextures {
public:
    PictureTextures() { textures_.reserve(64); }
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // 0 when the picture holds no usable pixels (the caller then draws plain colour).
    GLuint Get(const Picture& picture);
    // The same for a picture shown `width` x `height` pixels: one that can be painted at any
    // size (Picture::paintAt) is painted at that size, capped, and again only when the size
    // it is shown at changes by more than a few per cent.
    GLuint GetSized(const Picture& picture, int width, int height);
    // True when every pixel of the picture is fully opaque (found once per picture version).
    bool Opaque(const Picture& picture);
    // Whether the picture, or the middle of its slice border when it has one, is one colour,
    // found once per picture version and border; `color` is then that colour.
    bool Solid(const Picture& picture, Color& color);
    // The bands of the picture that can show (PictureCoverage), found once per picture version.
    const std::vector<UvRect>& Coverage(const Picture& picture);
    int uploads() const { return uploads_; }  // pictures sent to the GPU so far
    // Bytes of texture memory the pictures hold now.
    std::size_t bytes() const { return bytes_; }
    // Once a frame. A picture painted at the screen's size (a full-screen background, megabytes
    // of texture) that has not been drawn for a few seconds is let go: it shows on one screen,
    // and is painted again when that screen comes back. Small pictures stay, so showing a
    // panel again never costs an upload.
    void EndFrame();

private:
    struct Entry {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        const void* data = nullptr;
        std::uint64_t opaqueVersion = ~0ull;  // the version `opaque` was found for
        bool opaque = false;
        std::uint64_t solidVersion = ~0ull;  // the version `solid` was found for, at `solidBorder`
        int solidBorder = 0;
        bool solid = false;
        Color solidColor;
        std::uint64_t coverageVersion = ~0ull;
        std::vector<UvRect> coverage;
        int paintedWidth = 0, paintedHeight = 0;  // 0: the picture's own pixels are uploaded
        std::uint64_t drawnAt = 0;               // the frame a painted texture was last asked for
        std::size_t bytes = 0;
    };
    void Sized(Entry& e, int width, int height);
    void Release(Entry& e);

    std::unordered_map<const Picture*, Entry> textures_;
    int uploads_ = 0;
    std::size_t bytes_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace eng::sdl
