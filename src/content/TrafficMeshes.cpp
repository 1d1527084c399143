/*
 * Builds the traffic vehicles as low-poly meshes out of boxes, tapered boxes and cylinders.
 * BuildTrafficCar looks up the kind's row in kTraffic and hands its dimensions to its body
 * function, which adds the parts to a LowPolyBuilder; Finish must come after them. Bodies are
 * centred on x and z with the front toward +z and the ground at y = 0. Some share the Car or Boxy
 * shape, others place their own parts, and all use Lights and Wheels.
 */
#include "content/TrafficMeshes.h"

#include "content/LowPolyBuilder.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

constexpr Color Rgb(float r, float g, float b) { return Color{r, g, b, 1.f}; }

constexpr Color kGlass = Rgb(0.16f, 0.2f, 0.26f);
constexpr Color kTyre = Rgb(0.08f, 0.08f, 0.09f);
constexpr Color kHub = Rgb(0.6f, 0.6f, 0.62f);
constexpr Color kHeadlight = Rgb(1.f, 0.96f, 0.8f);
constexpr Color kTailLight = Rgb(0.85f, 0.08f, 0.06f);
constexpr Color kTrim = Rgb(0.12f, 0.12f, 0.13f);
constexpr int kWheelSides = 6;

// The centre height equals the radius, so the tyres rest on y = 0 whatever size is passed.
void Wheels(LowPolyBuilder& b, float halfTrack, float r, float frontZ, float rearZ) {
    for (float z : {frontZ, rearZ})
        for (float side : {-1.f, 1.f}) b.CylinderX({side * halfTrack, r, z}, r, 0.3f, kWheelSides, kTyre, kHub);
}

// The lamps are centred on the end planes, so half their depth shows in front of the bodywork.
void Lights(LowPolyBuilder& b, float halfWidth, float y, float frontZ, float rearZ) {
    for (float side : {-1.f, 1.f}) {
        b.Box({side * (halfWidth - 0.3f), y, frontZ}, {0.4f, 0.16f, 0.06f}, kHeadlight);
        b.Box({side * (halfWidth - 0.3f), y, rearZ}, {0.4f, 0.18f, 0.06f}, kTailLight);
    }
}

// A car-shaped body: a lower hull, a glass cabin narrowed toward the top and a roof slab.
void Car(LowPolyBuilder& b, const TrafficDims& d, Color paint, float cabinLength, float cabinShift, float bonnetTaper) {
    const float hullH = d.height * 0.5f, hullY = 0.3f + hullH * 0.5f;
    b.TaperedBox({0.f, hullY, 0.f}, {d.width, hullH, d.length}, {0.05f, bonnetTaper, 0.1f}, paint);
    const float cabinH = d.height - 0.3f - hullH - 0.06f;
    const float cabinY = 0.3f + hullH + cabinH * 0.5f;
    b.TaperedBox({0.f, cabinY, cabinShift}, {d.width - 0.12f, cabinH, cabinLength}, {0.18f, 0.45f, 0.3f}, kGlass);
    // Shorter and narrower than the cabin's base because the glass leans inward, and set back a
    // little because the front leans more than the rear.
    b.Box({0.f, d.height - 0.03f, cabinShift - 0.08f}, {d.width - 0.5f, 0.06f, cabinLength - 0.85f}, paint);
    b.Box({0.f, 0.4f, d.length * 0.5f + 0.02f}, {d.width - 0.1f, 0.18f, 0.08f}, kTrim);   // bumper
    b.Box({0.f, 0.4f, -d.length * 0.5f - 0.02f}, {d.width - 0.1f, 0.18f, 0.08f}, kTrim);  // bumper
    Lights(b, d.width * 0.5f, 0.3f + hullH * 0.7f, d.length * 0.5f, -d.length * 0.5f);
    Wheels(b, d.width * 0.5f - 0.12f, 0.34f, d.length * 0.32f, -d.length * 0.32f);
}

// A boxy vehicle: a tall body with a window band.
void Boxy(LowPolyBuilder& b, const TrafficDims& d, Color paint, Color band, float windscreenTaper) {
    const float bodyH = d.height - 0.45f;
    b.TaperedBox({0.f, 0.45f + bodyH * 0.5f, 0.f}, {d.width, bodyH, d.length}, {0.05f, windscreenTaper, 0.f}, paint);
    // Slightly wider than the body, so the band stands 0.01 proud on each side instead of sharing
    // a plane with the paint and flickering.
    b.Box({0.f, d.height - 0.85f, 0.f}, {d.width + 0.02f, 0.7f, d.length - 1.2f}, band);
    // The front slopes back toward the top, so the pane is moved back by half the taper: 0.45 for
    // the van's 0.9.
    b.Box({0.f, d.height - 0.9f, d.length * 0.5f - windscreenTaper * 0.5f + 0.02f},
          {d.width - 0.3f, 0.8f, 0.06f}, kGlass);
    Lights(b, d.width * 0.5f, 0.8f, d.length * 0.5f, -d.length * 0.5f);
    Wheels(b, d.width * 0.5f - 0.15f, 0.48f, d.length * 0.36f, -d.length * 0.34f);
}

}  // namespace

namespace traffic_bodies {

void Saloon(LowPolyBuilder& b, const TrafficDims& d) { Car(b, d, Rgb(0.72f, 0.12f, 0.12f), 2.4f, -0.2f, 0.35f); }

// The larger negative shift moves the cabin toward the tail, which is what sets it apart from the
// saloon.
void Hatchback(LowPolyBuilder& b, const TrafficDims& d) { Car(b, d, Rgb(0.15f, 0.35f, 0.75f), 2.3f, -0.55f, 0.3f); }

void Taxi(LowPolyBuilder& b, const TrafficDims& d) {
    Car(b, d, Rgb(0.98f, 0.78f, 0.1f), 2.4f, -0.2f, 0.35f);
    // The sign rises above d.height, so the mesh is taller than the row's dimensions say.
    b.Box({0.f, d.height + 0.14f, -0.3f}, {0.7f, 0.22f, 0.3f}, Rgb(0.98f, 0.98f, 0.95f));  // roof sign
    b.Box({0.f, 0.7f, 0.f}, {d.width + 0.02f, 0.12f, 2.6f}, kTrim);                       // door stripe
}

void Van(LowPolyBuilder& b, const TrafficDims& d) { Boxy(b, d, Rgb(0.92f, 0.92f, 0.9f), Rgb(0.2f, 0.45f, 0.55f), 0.9f); }

void Bus(LowPolyBuilder& b, const TrafficDims& d) { Boxy(b, d, Rgb(0.16f, 0.55f, 0.35f), kGlass, 0.2f); }

void Truck(LowPolyBuilder& b, const TrafficDims& d) {
    // Cab at the front, box trailer behind it, a gap between them.
    const float cabLen = 2.4f, boxLen = d.length - cabLen - 0.3f;
    // For a length of 8 the trailer is 5.3 long and spans -4 to 1.3, and the cab 1.6 to 4; the
    // chassis bridges the 0.3 between them.
    const float cabZ = d.length * 0.5f - cabLen * 0.5f;
    b.TaperedBox({0.f, 1.45f, cabZ}, {d.width - 0.1f, 2.2f, cabLen}, {0.1f, 0.35f, 0.f}, Rgb(0.95f, 0.45f, 0.1f));
    b.Box({0.f, 2.0f, cabZ + cabLen * 0.5f - 0.1f}, {d.width - 0.5f, 0.7f, 0.06f}, kGlass);
    b.Box({0.f, 2.2f, -d.length * 0.5f + boxLen * 0.5f}, {d.width, 2.8f, boxLen}, Rgb(0.78f, 0.8f, 0.83f));
    b.Box({0.f, 0.6f, 0.f}, {0.8f, 0.3f, d.length - 1.f}, kTrim);  // chassis
    Lights(b, d.width * 0.5f, 0.75f, d.length * 0.5f, -d.length * 0.5f);
    Wheels(b, d.width * 0.5f - 0.2f, 0.5f, d.length * 0.5f - 1.2f, -d.length * 0.5f + 1.1f);
    // A second rear axle, 1.1 ahead of the first; with a radius of 0.5 the tyres clear each other
    // by 0.1.
    for (float side : {-1.f, 1.f})
        b.CylinderX({side * (d.width * 0.5f - 0.2f), 0.5f, -d.length * 0.5f + 2.2f}, 0.5f, 0.3f, kWheelSides, kTyre,
                    kHub);
}

// Heights and the cabin and bed positions are fixed: hull to 1.1, glass to 1.8, roof to 1.86. The
// bed walls stand on the hull from z = -2.6 to 0, so a much shorter length would leave them
// overhanging.
void Pickup(LowPolyBuilder& b, const TrafficDims& d) {
    const Color paint = Rgb(0.25f, 0.42f, 0.2f);
    const float hullH = 0.75f;
    b.TaperedBox({0.f, 0.35f + hullH * 0.5f, 0.f}, {d.width, hullH, d.length}, {0.05f, 0.3f, 0.f}, paint);
    b.TaperedBox({0.f, 1.45f, 0.9f}, {d.width - 0.12f, 0.7f, 1.9f}, {0.15f, 0.4f, 0.1f}, kGlass);
    b.Box({0.f, 1.83f, 0.8f}, {d.width - 0.45f, 0.06f, 1.3f}, paint);
    for (float side : {-1.f, 1.f})  // bed walls
        b.Box({side * (d.width * 0.5f - 0.06f), 1.3f, -1.3f}, {0.12f, 0.4f, 2.6f}, paint);
    Lights(b, d.width * 0.5f, 0.95f, d.length * 0.5f, -d.length * 0.5f);
    Wheels(b, d.width * 0.5f - 0.12f, 0.4f, d.length * 0.32f, -d.length * 0.32f);
}

}  // namespace traffic_bodies

namespace {
// An index outside the table (bad data) reads the first row rather than past the end.
const TrafficKindRow& Row(TrafficKind kind) {
    return kTraffic[kind >= 0 && kind < kTrafficKinds ? static_cast<std::size_t>(kind) : 0];
}
}  // namespace

TrafficDims DimsOf(TrafficKind kind) { return Row(kind).dims; }

const char* NameOf(TrafficKind kind) { return Row(kind).name; }

// Uses the same row as DimsOf and NameOf, so the mesh, its size and its name agree even for a kind
// outside the table.
void BuildTrafficCar(TrafficKind kind, eng::Mesh& out) {
    const TrafficKindRow& row = Row(kind);
    out.name = std::string("traffic.") + row.name;
    LowPolyBuilder b(out);
    row.body(b, row.dims);
    b.Finish();
}

}  // namespace content
