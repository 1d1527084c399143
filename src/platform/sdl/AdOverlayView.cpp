/*
 * Draws the advert overlay and turns pointer releases on it into actions of the advert SDK.
 * Drawing and hit testing both compute their rectangles from the screen size through
 * AdOverlayLayout::For, so they agree only when given the same size. Nothing is kept between
 * calls: progress, countdown and the close control come from the AdOverlay state each time.
 */
#include "platform/sdl/AdOverlayView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/ads/AdSdk.h"
#include "platform/sdl/UiRenderer.h"

namespace eng::sdl {
namespace {

// Rectangles are packed as x, y, width, height, so r.z is the width and r.w the height. Points on
// the edges count as inside.
bool Inside(Vec4 r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.z && p.y >= r.y && p.y <= r.y + r.w; }

void Box(UiBatch& b, Vec4 r, Color c) { b.Quad(Vec2(r.x, r.y), Vec2(r.x + r.z, r.y + r.w), Vec2(0), Vec2(1), c); }

}  // namespace

AdOverlayLayout AdOverlayLayout::For(Vec2 s) {
    AdOverlayLayout l;
    // On a 1280 by 720 screen the width is min(1024, 1008) = 1008 and the height min(540, 625) =
    // 540, which puts the card's corner at (136, 90).
    float w = std::min(s.x * 0.8f, s.y * 1.4f), h = std::min(s.y * 0.75f, w * 0.62f);
    l.card = Vec4((s.x - w) * 0.5f, (s.y - h) * 0.5f, w, h);
    float c = std::max(44.f, h * 0.12f);  // big enough for a thumb
    // With y pointing up, this is the card's top right corner, inset by 4 % of the card's height
    // on both sides.
    l.close = Vec4(l.card.x + w - c - h * 0.04f, l.card.y + h - c - h * 0.04f, c, c);
    l.bar = Vec4(l.card.x + w * 0.08f, l.card.y + h * 0.12f, w * 0.84f, std::max(6.f, h * 0.03f));
    return l;
}

void DrawAdOverlay(UiRenderer& ui, const AdOverlay& o, Vec2 screen) {
    if (!o.showing) return;
    AdOverlayLayout l = AdOverlayLayout::For(screen);
    UiBatch& b = ui.batch();
    b.Begin(static_cast<int>(screen.x), static_cast<int>(screen.y));
    b.SetTexture(b.whiteTexture(), false);
    Box(b, Vec4(0, 0, screen.x, screen.y), Color{0.f, 0.f, 0.f, 0.82f});
    Box(b, l.card, Color{0.13f, 0.16f, 0.24f, 1.f});
    // The fourth component, so this is the card's height; the text sizes scale with it.
    const float h = l.card.w;
    const float title = h * 0.075f, small = h * 0.04f;
    const bool rewarded = o.kind == AdFormat::RewardedVideo;
    const char* heading = rewarded ? "Rewarded video" : "Advertisement";
    float tw = ui.MeasureLine(heading, title, true);
    ui.DrawLabel(heading, Vec2(l.card.x + (l.card.z - tw) * 0.5f, l.card.y + l.card.w * 0.55f), title,
                 Color{1.f, 0.8f, 0.2f, 1.f}, true);
    char line[96];
    if (o.videoFailed) std::snprintf(line, sizeof line, "The video could not play");
    else std::snprintf(line, sizeof line, "%s", o.placementId.c_str());
    float lw = ui.MeasureLine(line, small, false);
    ui.DrawLabel(line, Vec2(l.card.x + (l.card.z - lw) * 0.5f, l.card.y + l.card.w * 0.38f), small,
                 Color{0.85f, 0.88f, 0.95f, 1.f}, false);
    // Set again because the bar needs the plain white texture, whatever the labels above left
    // selected.
    b.SetTexture(b.whiteTexture(), false);
    Box(b, l.bar, Color{0.05f, 0.05f, 0.08f, 1.f});
    // A video 5 seconds into 20 fills a quarter of the bar. Without a length the bar is full,
    // which also avoids dividing by zero.
    float t = o.videoSeconds > 0.f ? std::clamp(o.secondsShown / o.videoSeconds, 0.f, 1.f) : 1.f;
    Box(b, Vec4(l.bar.x, l.bar.y, l.bar.z * t, l.bar.w), Color{0.3f, 0.8f, 0.4f, 1.f});
    if (o.closeOffered) {
        Box(b, l.close, Color{0.9f, 0.9f, 0.92f, 1.f});
        float x = ui.MeasureLine("X", l.close.w * 0.7f, true);
        ui.DrawLabel("X", Vec2(l.close.x + (l.close.z - x) * 0.5f, l.close.y + l.close.w * 0.08f), l.close.w * 0.7f,
                     Color{0.1f, 0.1f, 0.12f, 1.f}, true);
    } else if (o.secondsUntilClose > 0.f) {
        // Rounded up, so 0.2 seconds left still reads 1 and the countdown does not show 0 while it
        // runs.
        std::snprintf(line, sizeof line, "%d", static_cast<int>(std::ceil(o.secondsUntilClose)));
        float cw = ui.MeasureLine(line, l.close.w * 0.6f, true);
        ui.DrawLabel(line, Vec2(l.close.x + (l.close.z - cw) * 0.5f, l.close.y + l.close.w * 0.1f), l.close.w * 0.6f,
                     Color{0.8f, 0.8f, 0.85f, 1.f}, true);
    }
    b.End();
}

bool AdOverlayRelease(AdSdk& sdk, Vec2 p, Vec2 screen) {
    const AdOverlay& o = sdk.overlay();
    if (!o.showing) return false;
    AdOverlayLayout l = AdOverlayLayout::For(screen);
    // The close control is tested first because it sits on the card, where the release would
    // otherwise count as a click. Until it is offered, a release in that corner does count as one.
    if (o.closeOffered && Inside(l.close, p)) sdk.Activate(AdOverlay::kCloseLabel);
    else if (Inside(l.card, p)) sdk.Activate(AdOverlay::kClickLabel);
    // Releases on the dimmed area do nothing but are still taken, so they do not reach the game
    // underneath.
    return true;
}

}  // namespace eng::sdl
