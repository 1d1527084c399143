#pragma once
#include "platform/EngineInternal.h"
// The advertising stand-in's full-screen advert as the window shows it: a card over a dimmed
// game, a progress bar for the video, a countdown, then the close control. While it shows it
// takes every touch: the close control closes it, a tap on the card is a click on the advert.
#include "platform/core/Math.h"

namespace eng {
class AdSdk;
struct AdOverlay;
}  // namespace eng

namespace eng::sdl {

class UiRenderer;

struct AdOverlayLayout {
    Vec4 card{0.f};   // x, y, w, h in screen pixels, y up
    Vec4 close{0.f};
    Vec4 bar{0.f};
    static AdOverlayLayout For(Vec2 screen);
};

void DrawAdOverlay(UiRenderer& ui, const AdOverlay& overlay, Vec2 screen);
// A pointer release at `p`: true when the overlay showed and took it.
bool AdOverlayRelease(AdSdk& sdk, Vec2 p, Vec2 screen);

}  // namespace eng::sdl
