/*
 * Paints a small side-view picture of each car and builds the striped turntable disc, gathered in
 * one GarageArt. Garage() runs Build on its first call and keeps the result in a function-local
 * static, so the reference it returns stays valid. Build walks the lists from Cars() in order, so
 * a picture has the same index as its car. Draw tests each pixel against body, cabin and wheels in
 * that order, and a later shape paints over an earlier one.
 */
#include "content/GarageArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/CarModels.h"
#include "content/MeshBuilder.h"

namespace content {
namespace {

constexpr int kPictureWidth = 192;
constexpr int kPictureHeight = 96;

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// A side view: the body, a cabin with its window and two wheels, in normalised coordinates
// (u right, v up); the car's length and height set how long and tall the body is drawn.
eng::Picture Draw(const CarModel& model) {
    eng::Picture pic;
    pic.name = model.name + "_picture";
    pic.width = kPictureWidth;
    pic.height = kPictureHeight;
    pic.rgba.assign(static_cast<std::size_t>(kPictureWidth) * kPictureHeight * 4, 0);
    const eng::Color paint = model.paint;
    // The ratio of height to length is held to 0.2..0.6, which keeps bodyTop within 0.39..0.61.
    // The floor of 0.1 keeps a zero length from dividing. A car 1.5 high and 4.5 long gives 0.333
    // and a bodyTop of about 0.463.
    const float height = std::clamp(model.body.boundsMax.y / std::max(model.length, 0.1f), 0.2f, 0.6f);
    const float bodyTop = 0.28f + 0.55f * height;
    const float cabinTop = std::min(0.95f, bodyTop + 0.22f);
    for (int y = 0; y < kPictureHeight; ++y) {
        // Samples the pixel's centre. Row 0 has v near 0.005, so the rows are stored from the
        // bottom of the picture upwards.
        const float v = (y + 0.5f) / kPictureHeight;
        for (int x = 0; x < kPictureWidth; ++x) {
            const float u = (x + 0.5f) / kPictureWidth;
            eng::Color c{0.f, 0.f, 0.f, 0.f};
            if (u > 0.06f && u < 0.94f && v > 0.2f && v < bodyTop) c = paint;
            // The cabin narrows towards its roof.
            const float slope = (v - bodyTop) / (cabinTop - bodyTop);
            // With slope running from 0 at the body to 1 at the roof, the cabin shrinks from
            // 0.30..0.72 to 0.38..0.66.
            const float left = 0.3f + 0.08f * slope, right = 0.72f - 0.06f * slope;
            if (v >= bodyTop && v < cabinTop && u > left && u < right) {
                const bool glass = v < cabinTop - 0.05f && u > left + 0.03f && u < right - 0.03f;
                c = glass ? eng::Color{0.55f, 0.75f, 0.9f, 1.f} : paint;
            }
            for (float wu : {0.25f, 0.75f}) {
                // The distance is measured in pixels, not in u and v, because the picture is twice
                // as wide as it is tall and the wheels would come out as ellipses.
                const float du = (u - wu) * kPictureWidth, dv = (v - 0.2f) * kPictureHeight;
                const float r = std::sqrt(du * du + dv * dv);
                if (r < 15.f) c = r < 7.f ? eng::Color{0.7f, 0.7f, 0.72f, 1.f} : eng::Color{0.08f, 0.08f, 0.09f, 1.f};
            }
            std::uint8_t* p = &pic.rgba[(static_cast<std::size_t>(y) * kPictureWidth + x) * 4];
            // Adding 0.5 makes the truncating cast round to nearest: 0.72 gives 183.6, then 184.1,
            // and is stored as 184.
            p[0] = static_cast<std::uint8_t>(Clamp01(c.r) * 255.f + 0.5f);
            p[1] = static_cast<std::uint8_t>(Clamp01(c.g) * 255.f + 0.5f);
            p[2] = static_cast<std::uint8_t>(Clamp01(c.b) * 255.f + 0.5f);
            p[3] = static_cast<std::uint8_t>(Clamp01(c.a) * 255.f + 0.5f);
        }
    }
    ++pic.version;
    return pic;
}

// A low disc around the z axis (top face at z = 0), in alternating stripes so its spin shows.
void BuildBase(eng::Mesh& mesh) {
    constexpr int kSegments = 32;
    constexpr float kRadius = 3.4f, kDepth = 0.25f;
    const eng::Color light{0.82f, 0.84f, 0.88f, 1.f}, dark{0.3f, 0.32f, 0.38f, 1.f}, rim{0.15f, 0.16f, 0.2f, 1.f};
    mesh.name = "TurntableBase";
    MeshBuilder b(mesh);
    // The reference point lies half the depth below the top face, so the builder turns the stripes
    // upwards and the rim outwards.
    const eng::Vec3 top(0.f), bottom(0.f, 0.f, -kDepth), inside(0.f, 0.f, -kDepth * 0.5f);
    for (int s = 0; s < kSegments; ++s) {
        const float a0 = 6.2831853f * s / kSegments, a1 = 6.2831853f * (s + 1) / kSegments;
        const eng::Vec3 p0(kRadius * std::cos(a0), kRadius * std::sin(a0), 0.f);
        const eng::Vec3 p1(kRadius * std::cos(a1), kRadius * std::sin(a1), 0.f);
        // Two neighbouring segments share a shade, so 32 segments make 16 stripes. Segments 30 and
        // 31 are dark and 0 and 1 light, so the pattern also alternates across the seam.
        b.Tri(top, p0, p1, (s / 2) % 2 ? dark : light, inside);
        b.Quad(p0, p1, p1 + bottom, p0 + bottom, rim, inside);
    }
    b.Finish();
}

GarageArt Build() {
    const CarModels& models = Cars();
    GarageArt art;
    for (const CarModel& m : models.categoryCars) art.categoryCars.push_back(Draw(m));
    for (const CarModel& m : models.testDriveCars) art.testDriveCars.push_back(Draw(m));
    BuildBase(art.turntableBase);
    return art;
}

}  // namespace

const GarageArt& Garage() {
    static const GarageArt art = Build();
    return art;
}

}  // namespace content
