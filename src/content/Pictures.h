#pragma once
// Pictures drawn in code: the three loading backgrounds (the run fades in from the one the
// loading screen showed) and the plain UI shapes. Built once per process on first use.
#include <array>

#include "platform/render/Render.h"

namespace content {

struct Pictures {
    std::array<eng::Picture, 3> loading;  // sunset highway, night city, morning hills
    eng::Picture white;                   // plain fill for bars and faders
    eng::Picture panel;                   // rounded panel
    eng::Picture button;                  // rounded button
    eng::Picture gem;
    eng::Picture arrowLeft, arrowRight;   // steering buttons
    eng::Picture brake;
    eng::Picture parachute, turtle;       // power-up buttons
};

const Pictures& Art();
// A fresh set (what Art() builds once; for benchmarks).
Pictures BuildPictures();

}  // namespace content
