#pragma once
// Whether a picture, or the middle of a sliced one, is one colour throughout: such a part can be
// drawn as plain colour, with no texel read, and look the same to the last bit.
#include "platform/core/Math.h"

namespace eng {

struct Picture;

// True when every texel that linear filtering can read for texture coordinates inside the
// picture's middle (the part inside `border` texels of each edge; the whole picture for 0)
// holds the same RGBA; `out` is then that colour. False for a picture without pixels or with no
// middle.
bool SolidTexels(const Picture& picture, int border, Color& out);

}  // namespace eng
