#pragma once
// Where a picture can show. A software rasteriser shades and blends every pixel of a quad, even
// where the picture is clear; the steering arrows are three-quarters clear. These bands, in
// texture coordinates, hold every point at which linear filtering reads a texel that is not
// fully transparent, so drawing only them leaves the screen exactly as the whole quad would.
#include <vector>

namespace eng {

struct Picture;

struct UvRect {
    float u0, v0, u1, v1;
};

// Horizontal bands, bottom to top, that do not overlap; at most `maxBands`. Empty for a
// picture with no visible texel; one rect over the whole picture for one without pixels.
void PictureCoverage(const Picture& picture, int maxBands, std::vector<UvRect>& out);

}  // namespace eng
