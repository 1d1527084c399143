#pragma once
// A picture with a slice border drawn over a rectangle as nine pieces: the corners keep their
// shape (scaled evenly, and never much past their own size, so they stay sharp on a large
// panel), the edges stretch one way and the middle both.
#include "platform/render/PictureCoverage.h"

namespace eng {

struct Picture;

struct SlicePiece {
    float x0, y0, x1, y1;  // on screen
    UvRect uv;
    bool middle = false;  // the centre piece, the one that stretches both ways
};

// How far past its own size a corner may be drawn.
inline constexpr float kMostCornerScale = 1.5f;

// Writes the pieces with any area into `out` and returns how many (at most 9; none for an empty
// rectangle). A picture without a border gives one piece over the whole rectangle.
int NineSlice(const Picture& picture, float x, float y, float width, float height, SlicePiece (&out)[9]);

}  // namespace eng
