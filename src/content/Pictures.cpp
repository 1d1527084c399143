#include "content/Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace content {
namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba Mix(Rgba x, Rgba y, float t) {
    // Clamping lets callers pass a ratio that runs past either end without overshooting the two
    // colours.
    t = std::clamp(t, 0.f, 1.f);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

constexpr Rgba C(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// Fills rows [y0, y1) of a picture from a shader of normalised coordinates (u right, v up, both
// 0..1) into `band`, which holds those rows alone. A template, so the shader is inlined into
// the loop: a full-screen background is a million calls.
template <typename Shade>
void PaintRows(std::uint8_t* band, int w, int h, int y0, int y1, const Shade& shade) {
    for (int y = y0; y < y1; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
        std::uint8_t* p = band + static_cast<std::size_t>(y - y0) * w * 4;
        for (int x = 0; x < w; ++x, p += 4) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const Rgba c = shade(u, v);
            p[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
            p[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
            p[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
            p[3] = static_cast<std::uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255.f + 0.5f);
        }
    }
}

// Rows [y0, y1) of the picture at w x h, clamped to it, into `rgba`.
template <typename Shade>
void PaintBand(std::vector<std::uint8_t>& rgba, int w, int h, int y0, int y1, const Shade& shade) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    y0 = std::clamp(y0, 0, h);
    y1 = std::clamp(y1, y0, h);
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(y1 - y0) * 4);
    PaintRows(rgba.data(), w, h, y0, y1, shade);
}

template <typename Shade>
void Paint(eng::Picture& pic, const char* name, int w, int h, const Shade& shade) {
    pic.name = name;
    pic.width = w;
    pic.height = h;
    PaintBand(pic.rgba, w, h, 0, h, shade);
    ++pic.version;
}

// Coverage of a rounded rectangle filling the picture, with a soft one-texel edge; the radius is
// in texels, so a corner is round whatever the picture's proportions.
float RoundedRectTexels(float u, float v, float w, float h, float radius) {
    const float dx = std::max(std::abs(u - 0.5f) * w - (w * 0.5f - radius), 0.f);
    const float dy = std::max(std::abs(v - 0.5f) * h - (h * 0.5f - radius), 0.f);
    const float d = std::sqrt(dx * dx + dy * dy) - radius;
    return std::clamp(0.5f - d, 0.f, 1.f);
}

// The scenes in BuildPictures are filled by position, so reordering these fields changes what
// their values mean.
struct Scene {
    Rgba skyTop, skyLow, sun, hills, ground, road, lines;
    float sunU, sunV, sunR;
    float hillScale;
    bool stars;
};

// A highway running into the distance under a sky: the mood of the three loading screens. A
// background is painted again at the screen's size on the first frame that shows it, so what
// each row shares is worked out once a row, not once a pixel.
class Landscape {
public:
    explicit Landscape(const Scene& s) : s_(s) {}

    Rgba operator()(float u, float v) const {
        if (v != rowV_) Row(v);
        return v > kHorizon ? Sky(u, v) : Ground(u);
    }

private:
    static constexpr float kHorizon = 0.45f;

    void Row(float v) const {
        rowV_ = v;
        if (v > kHorizon) {
            rowColor_ = Mix(s_.skyLow, s_.skyTop, (v - kHorizon) / (1.f - kHorizon));
            // Above this no ridge reaches (its waves add up to at most 0.125 of the hill scale).
            nearRidge_ = v < kHorizon + s_.hillScale * 0.13f;
            return;
        }
        const float depth = (kHorizon - v) / kHorizon;  // 0 at the horizon, 1 at the bottom
        half_ = 0.03f + 0.45f * depth;
        rowColor_ = Mix(s_.ground, s_.hills, 0.3f * (1.f - depth));
        const float z = 1.f / (depth + 0.05f);
        dash_ = std::fmod(z * 2.f, 2.f) < 1.f;
        fade_ = std::clamp(depth * 6.f, 0.f, 1.f);
    }

    Rgba Sky(float u, float v) const {
        Rgba c = rowColor_;
        const float du = (u - s_.sunU) * 16.f / 9.f, dv = v - s_.sunV;
        const float d = std::sqrt(du * du + dv * dv);
        c = Mix(c, s_.sun, std::clamp((s_.sunR - d) / 0.01f, 0.f, 1.f));
        c = Mix(c, s_.sun, 0.35f * std::exp(-d * 6.f));
        if (s_.stars) {
            const auto hash = static_cast<std::uint32_t>(u * 311.f) * 73856093u ^ static_cast<std::uint32_t>(v * 173.f) * 19349663u;
            if (hash % 97u == 0u && v > 0.6f) c = Mix(c, C(255, 255, 255), 0.8f);
        }
        if (nearRidge_) {
            const float ridge = kHorizon + s_.hillScale * (0.06f + 0.04f * std::sin(u * 9.f) + 0.025f * std::sin(u * 23.f + 1.f));
            if (v < ridge) c = Mix(s_.hills, c, 0.15f);
        }
        return c;
    }

    // Ground and road in perspective: the road narrows toward the vanishing point.
    Rgba Ground(float u) const {
        const float x = (u - 0.5f) / half_;  // -1..1 across the road
        Rgba c = rowColor_;
        if (std::abs(x) < 1.f) {
            c = s_.road;
            if (std::abs(x) > 0.94f) c = s_.lines;
            else if (dash_ && (std::abs(x - 0.33f) < 0.025f || std::abs(x + 0.33f) < 0.025f)) c = s_.lines;
        }
        return Mix(s_.skyLow, c, fade_);
    }

    Scene s_;
    // The row last painted (pictures are painted row by row).
    mutable float rowV_ = -1.f;
    mutable Rgba rowColor_{};
    mutable bool nearRidge_ = false, dash_ = false;
    mutable float half_ = 1.f, fade_ = 0.f;
};

}  // namespace

Pictures BuildPictures() {
    Pictures p;
    const Scene sunset{C(64, 40, 110), C(250, 150, 90), C(255, 226, 150), C(70, 40, 80), C(60, 50, 70),
                       C(52, 48, 60), C(250, 220, 170), 0.5f, 0.52f, 0.08f, 1.f, false};
    const Scene night{C(8, 12, 36), C(40, 40, 90), C(235, 235, 250), C(20, 22, 44), C(18, 20, 30),
                      C(30, 30, 38), C(240, 200, 90), 0.78f, 0.8f, 0.04f, 1.6f, true};
    const Scene morning{C(90, 160, 235), C(200, 228, 245), C(255, 252, 230), C(80, 140, 90), C(92, 150, 80),
                        C(70, 72, 78), C(245, 245, 245), 0.25f, 0.74f, 0.05f, 1.2f, false};
    const char* names[3] = {"Loading Sunset", "Loading Night", "Loading Morning"};
    const Scene* scenes[3] = {&sunset, &night, &morning};
    for (int i = 0; i < 3; ++i) {
        // The backgrounds fill the screen: a small copy for everything that reads the picture
        // itself, painted again at the screen's size wherever it is shown.
        const auto shade = [landscape = Landscape(*scenes[i])](float u, float v) {
            // A soft vignette keeps the progress bar readable.
            Rgba c = landscape(u, v);
            const float du = u - 0.5f, dv = v - 0.5f;
            const float k = 1.f - 0.5f * (du * du + dv * dv);
            return Rgba{c.r * k, c.g * k, c.b * k, 1.f};
        };
        Paint(p.loading[i], names[i], 320, 180, shade);
        p.loading[i].paintAt = [shade](int w, int h, int y0, int y1, std::vector<std::uint8_t>& rgba) {
            PaintBand(rgba, w, h, y0, y1, shade);
        };
    }

    Paint(p.white, "White", 4, 4, [](float, float) { return C(255, 255, 255); });
    // Panels and buttons are drawn nine-sliced: a round corner of 12 texels inside a 16-texel
    // border, so the corners keep their shape however the rectangle is stretched.
    Paint(p.panel, "Panel", 64, 64, [](float u, float v) {
        const float a = RoundedRectTexels(u, v, 64.f, 64.f, 12.f);
        return Rgba{1.f, 1.f, 1.f, a};
    });
    p.panel.sliceBorder = 16;
    Paint(p.button, "Button", 64, 32, [](float u, float v) {
        const float a = RoundedRectTexels(u, v, 64.f, 32.f, 12.f);
        const float shade = 0.85f + 0.15f * v;
        return Rgba{shade, shade, shade, a};
    });
    p.button.sliceBorder = 16;
    Paint(p.gem, "Gem", 48, 48, [](float u, float v) {
        // A cut diamond: a rhombus with lighter upper facets.
        const float x = std::abs(u - 0.5f) * 2.f, y = v - 0.5f;
        const bool inside = y >= 0.f ? (x < 1.f - y * 2.2f && y < 0.22f) || (y < 0.22f && x < 0.75f - y)
                                     : x < 1.f + y * 1.6f;
        if (!inside) return C(0, 0, 0, 0);
        return y > 0.05f ? C(150, 240, 255) : (u < 0.5f ? C(40, 180, 230) : C(20, 130, 200));
    });
    auto arrow = [](bool right) {
        return [right](float u, float v) {
            const float x = right ? u : 1.f - u;
            const float y = std::abs(v - 0.5f);
            const bool head = x > 0.45f && y < (0.9f - x) * 1.0f;
            const bool shaft = x > 0.12f && x <= 0.45f && y < 0.12f;
            return head || shaft ? C(255, 255, 255) : C(0, 0, 0, 0);
        };
    };
    // The on-screen controls are drawn about 170 pixels across on a 720-line screen. At 48 their
    // edges showed the picture's blocks; at full size the texture reads cost a software
    // rasteriser about 2 ms a frame (measured); at about half size the edges stay smooth.
    constexpr int kControlSize = 96;
    Paint(p.arrowLeft, "Arrow Left", kControlSize, kControlSize, arrow(false));
    Paint(p.arrowRight, "Arrow Right", kControlSize, kControlSize, arrow(true));
    Paint(p.brake, "Brake", kControlSize, kControlSize, [](float u, float v) {
        const float du = u - 0.5f, dv = v - 0.5f;
        const float d = std::sqrt(du * du + dv * dv);
        if (d > 0.46f) return C(0, 0, 0, 0);
        return d > 0.38f ? C(255, 255, 255) : C(220, 40, 40);
    });
    Paint(p.parachute, "Parachute", 48, 48, [](float u, float v) {
        const float du = u - 0.5f, dv = v - 0.45f;
        const bool canopy = dv > 0.f && du * du + dv * dv < 0.16f;
        const bool lines = dv <= 0.f && dv > -0.3f && std::abs(std::abs(du) - (-dv) * 0.0f - 0.35f * (1.f + dv / 0.3f)) < 0.03f;
        const bool load = dv <= -0.3f && dv > -0.4f && std::abs(du) < 0.06f;
        if (canopy) return (static_cast<int>((u + 0.5f) * 6.f) % 2) ? C(255, 120, 60) : C(255, 220, 90);
        return lines || load ? C(255, 255, 255) : C(0, 0, 0, 0);
    });
    Paint(p.turtle, "Turtle", 48, 48, [](float u, float v) {
        const float du = (u - 0.45f) / 0.34f, dv = (v - 0.45f) / 0.24f;
        const bool shell = du * du + dv * dv < 1.f && v > 0.38f;
        const float hu = u - 0.82f, hv = v - 0.5f;
        const bool head = hu * hu + hv * hv < 0.008f;
        const bool legs = v > 0.26f && v <= 0.4f && (std::abs(u - 0.25f) < 0.05f || std::abs(u - 0.65f) < 0.05f);
        if (shell) return (static_cast<int>(u * 10.f + v * 10.f) % 2) ? C(60, 150, 70) : C(90, 190, 90);
        return head || legs ? C(150, 210, 120) : C(0, 0, 0, 0);
    });
    return p;
}

const Pictures& Art() {
    // Initialised on the first call only, and thread-safe under the language's rules for local
    // statics.
    static const Pictures pictures = BuildPictures();
    return pictures;
}

}  // namespace content
