#pragma once
#include "platform/EngineInternal.h"
// What each graphics quality level (0 low, 1 medium, 2 high) costs the renderer. Low is made
// for a weak machine: fewer pixels, a shorter view, fewer particles. (On a software rasteriser
// the window backend leaves multisampling off at every level: there it costs more than the rest
// of the frame.)
#include <algorithm>
#include <cmath>

namespace eng::sdl {

struct Size2 {
    int width = 1, height = 1;
};

struct RenderQuality {
    // The most pixels the 3D pass may fill (0: the whole drawable), whatever the screen: a
    // phone's 2400x1080 costs what 1280x720 does. The UI stays at the drawable's own size.
    int pixelBudget = 0;
    // Dynamic resolution's lowest linear share of the budget, and the share it holds this frame.
    float dynamicFloor = 0.7f;
    float resolutionShare = 1.f;
    int msaaSamples = 0;          // 0: none
    float drawDistance = 600.f;   // units ahead of the camera; the fog closes in before it
    float particleShare = 1.f;    // share of each burst's particles that are drawn
    bool sunGlow = true;          // the sky brightens toward the sun
    bool fogPerVertex = false;    // fog blended into the vertex colour: a colour-only fragment shader

    static RenderQuality ForLevel(int level) {
        RenderQuality q;
        if (level <= 0) {
            q.pixelBudget = 768 * 432;
            q.msaaSamples = 0;
            q.drawDistance = 260.f;
            q.particleShare = 0.5f;
            q.sunGlow = false;
            q.fogPerVertex = true;
        } else if (level == 1) {
            q.pixelBudget = 1024 * 576;
            q.msaaSamples = 0;
            q.drawDistance = 400.f;
            q.particleShare = 0.75f;
        } else {
            q.pixelBudget = 0;
            q.msaaSamples = 4;
            q.drawDistance = 600.f;
            q.particleShare = 1.f;
        }
        return q;
    }

    // The 3D frame for a drawable of this size: its shape, within the budget, at this frame's share.
    Size2 FrameSize(int width, int height) const {
        const double pixels = static_cast<double>(std::max(1, width)) * std::max(1, height);
        double scale = pixelBudget > 0 ? std::min(1.0, std::sqrt(pixelBudget / pixels)) : 1.0;
        scale *= std::clamp(static_cast<double>(resolutionShare), 0.05, 1.0);
        return {std::max(1, static_cast<int>(std::lround(width * scale))),
                std::max(1, static_cast<int>(std::lround(height * scale)))};
    }
};

}  // namespace eng::sdl
