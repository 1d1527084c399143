#pragma once
#include "platform/EngineInternal.h"
// What each graphics quality level (0 low, 1 medium, 2 high) costs the renderer. Low is made
// for a weak machine: fewer pixels, a shorter view, fewer particles. (On a software rasteriser
// the window backend leaves multisampling off at every level: there it costs more than the rest
// of the frame.)
namespace eng::sdl {

struct RenderQuality {
    float resolutionScale = 1.f;  // of the drawable size, for the 3D pass (the UI stays sharp)
    int msaaSamples = 0;          // 0: none
    float drawDistance = 600.f;   // units ahead of the camera; the fog closes in before it
    float particleShare = 1.f;    // share of each burst's particles that are drawn
    bool sunGlow = true;          // the sky brightens toward the sun
    bool fogPerVertex = false;    // fog blended into the vertex colour: a colour-only fragment shader

    static RenderQuality ForLevel(int level) {
        RenderQuality q;
        if (level <= 0) {
            q.resolutionScale = 0.6f;
            q.msaaSamples = 0;
            q.drawDistance = 260.f;
            q.particleShare = 0.5f;
            q.sunGlow = false;
            q.fogPerVertex = true;
        } else if (level == 1) {
            q.resolutionScale = 0.8f;
            q.msaaSamples = 0;
            q.drawDistance = 400.f;
            q.particleShare = 0.75f;
        } else {
            q.resolutionScale = 1.f;
            q.msaaSamples = 4;
            q.drawDistance = 600.f;
            q.particleShare = 1.f;
        }
        return q;
    }
};

}  // namespace eng::sdl
