#include "content/CarModels.h"

#include "content/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

constexpr float kWheelRadius = 0.36f;
constexpr float kWheelHalfWidth = 0.13f;
// The wheel well: its radius round the wheel centre, how far it reaches in from the body's side,
// and the panel left over the arch where a low bonnet is raised into a fender.
constexpr float kArchRadius = kWheelRadius + 0.07f;
constexpr float kArchDepth = 0.44f;
constexpr float kFenderThickness = 0.06f;
constexpr float kBevel = 0.06f;
constexpr int kArchSteps = 6;

// Maps 0..255 to 0..1 with full opacity and no clamping, so arguments must stay in that range.
constexpr Color Rgb(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

const Color kGlass = Rgb(40, 58, 78);
const Color kDark = Rgb(28, 28, 32);
const Color kChrome = Rgb(205, 210, 215);
const Color kHeadlight = Rgb(255, 246, 210);
const Color kTaillight = Rgb(200, 24, 30);
const Color kTyre = Rgb(24, 24, 26);
const Color kHub = Rgb(170, 174, 180);
const Color kPlate = Rgb(236, 232, 214);

// One bit each, so a row can OR several together in Shape::extras; a new extra needs a bit of its
// own.
enum Extra : unsigned {
    kNone = 0,
    kChromeBumpers = 1u << 0,
    kSpoiler = 1u << 1,
    kScoop = 1u << 2,
    kStripes = 1u << 3,
    kBed = 1u << 4,        // open load bed behind the cabin
    kLightBar = 1u << 5,
    kTaxiSign = 1u << 6,
    kRoofRack = 1u << 7,
    kOpenTop = 1u << 8,    // only a windscreen frame
};

// Proportions of one car. Lengths in metres; the cabin is placed by fractions of the length
// measured from the nose.
struct Shape {
    // The table rows fill these fields by position. Most are plain floats, so a swapped or
    // inserted field would still compile and quietly reshape the cars.
    const char* name;
    // height is the belt line above the ground, not the whole car: the Classic Saloon's roof is at
    // 0.95 + 0.55 = 1.5. clearance is the height of the underside.
    float length, width, height, clearance;
    float noseDrop, tailDrop;      // how far nose and tail sit below the belt line
    float cabinStart, cabinEnd;    // fractions of the length from the nose, at the belt line
    float cabinHeight, cabinInset; // height above the belt line; narrowing on each side
    // A rake of 0 leaves that end of the cabin upright.
    float screenRake, rearRake;    // how far the roof is pulled in from the cabin base, front/back
    Color paint, accent;
    unsigned extras;
};

// Adds a headlight and a taillight on each side. beltFront and beltRear are the heights of the
// nose and tail tops, and the lamps hang just below them.
void Lights(MeshBuilder& b, const Shape& s, float front, float rear, float beltFront, float beltRear) {
    const float hw = s.width * 0.5f;
    const float lw = 0.32f;
    for (float side : {-1.f, 1.f}) {
        // Both sides start from their lower x, because the boxes extend by +lw. With a half width
        // of 0.9 the right lamp spans 0.46 to 0.78 and the left one -0.78 to -0.46, a mirror
        // image.
        const float x0 = side > 0 ? hw - 0.12f - lw : -hw + 0.12f;
        b.Box({x0, beltFront - 0.2f, front - 0.04f}, {x0 + lw, beltFront - 0.06f, front + 0.02f}, kHeadlight);
        b.Box({x0, beltRear - 0.2f, rear - 0.02f}, {x0 + lw, beltRear - 0.08f, rear + 0.04f}, kTaillight);
    }
}

// The lower body as stations along its length, each with the height of its underside and of its
// top. Over a wheel the outer strips of the body are cut into a round arch and, where the bonnet
// runs too low to clear it, raised into a fender, so a wheel sits in its well at any steering
// angle instead of showing through the panels.
struct Station {
    float z, bottom, top;
};

float ChainAt(const std::vector<Vec2>& chain, float z) {
    // `chain` runs from the rear to the front (z rising).
    if (z <= chain.front().x) return chain.front().y;
    for (std::size_t i = 1; i < chain.size(); ++i) {
        if (z > chain[i].x) continue;
        const float span = chain[i].x - chain[i - 1].x;
        const float t = span > 1e-6f ? (z - chain[i - 1].x) / span : 1.f;
        return chain[i - 1].y + (chain[i].y - chain[i - 1].y) * t;
    }
    return chain.back().y;
}

// One strip of the lower body between |x| = xIn and |x| = xOut on both sides, or the middle
// strip when xIn is 0: sides, bevelled top edge, top, underside and the two end caps.
void Strip(MeshBuilder& b, const std::vector<Station>& st, float xIn, float xOut, bool outerSide, Color paint,
           Color under, Color frontBumper, Color rearBumper) {
    const float bevelMax = outerSide ? kBevel : 0.f;
    auto bevel = [&](const Station& s) { return std::min(bevelMax, (s.top - s.bottom) * 0.4f); };
    for (float side : {-1.f, 1.f}) {
        if (xIn == 0.f && side < 0.f) continue;  // the middle strip spans both sides at once
        const float x0 = xIn == 0.f ? -xOut : side * xIn;
        const float x1 = side * xOut;
        for (std::size_t i = 0; i + 1 < st.size(); ++i) {
            const Station& p = st[i];
            const Station& q = st[i + 1];
            const float bp = bevel(p), bq = bevel(q);
            const float xbp = x1 - side * bp, xbq = x1 - side * bq;
            const Vec3 inside(0.f, (p.bottom + p.top) * 0.5f, (p.z + q.z) * 0.5f);
            // Underside: the material is above it.
            b.Quad({x0, p.bottom, p.z}, {x1, p.bottom, p.z}, {x1, q.bottom, q.z}, {x0, q.bottom, q.z}, under,
                   Vec3(0.f, std::max(p.bottom, q.bottom) + 0.05f, (p.z + q.z) * 0.5f) +
                       Vec3(0.f, 0.f, (q.bottom - p.bottom) > 0.f ? -0.05f : ((q.bottom - p.bottom) < 0.f ? 0.05f : 0.f)));
            // Top.
            b.Quad({x0, p.top, p.z}, {xbp, p.top, p.z}, {xbq, q.top, q.z}, {x0, q.top, q.z}, paint,
                   Vec3(0.f, std::min(p.top, q.top) - 0.05f, (p.z + q.z) * 0.5f) +
                       Vec3(0.f, 0.f, (q.top - p.top) > 0.f ? 0.05f : ((q.top - p.top) < 0.f ? -0.05f : 0.f)));
            if (!outerSide) continue;
            // Bevel and side.
            b.Quad({xbp, p.top, p.z}, {x1, p.top - bp, p.z}, {x1, q.top - bq, q.z}, {xbq, q.top, q.z}, paint,
                   Vec3(0.f, std::min(p.top, q.top) - 0.1f, (p.z + q.z) * 0.5f));
            b.Quad({x1, p.bottom, p.z}, {x1, p.top - bp, p.z}, {x1, q.top - bq, q.z}, {x1, q.bottom, q.z}, paint,
                   inside);
        }
        // End caps.
        for (int end = 0; end < 2; ++end) {
            const Station& s = end == 0 ? st.front() : st.back();
            const float bv = bevel(s);
            const Color c = end == 0 ? rearBumper : frontBumper;
            const Vec3 in(0.f, (s.bottom + s.top) * 0.5f, s.z + (end == 0 ? 0.1f : -0.1f));
            b.Quad({x0, s.bottom, s.z}, {x1, s.bottom, s.z}, {x1, s.top - bv, s.z}, {x0, s.top - bv, s.z}, c, in);
            b.Quad({x0, s.top - bv, s.z}, {x1, s.top - bv, s.z}, {x1 - side * bv, s.top, s.z}, {x0, s.top, s.z}, c,
                   in);
        }
    }
}

// Walls between the middle strip and an outer one: the inner face of a wheel well and, where a
// fender stands above the bonnet, its inner face.
void StripWalls(MeshBuilder& b, const std::vector<Station>& mid, const std::vector<Station>& outer, float x,
                Color paint, Color under) {
    for (float side : {-1.f, 1.f}) {
        const float wx = side * x;
        for (std::size_t i = 0; i + 1 < mid.size(); ++i) {
            const Station &mp = mid[i], &mq = mid[i + 1], &op = outer[i], &oq = outer[i + 1];
            const float zc = (mp.z + mq.z) * 0.5f;
            // Well wall: faces outward, into the well, from the underside to the arch or the top.
            const float wp = std::min(op.bottom, mp.top), wq = std::min(oq.bottom, mq.top);
            if (wp > mp.bottom + 1e-4f || wq > mq.bottom + 1e-4f)
                b.Quad({wx, mp.bottom, mp.z}, {wx, wp, mp.z}, {wx, wq, mq.z}, {wx, mq.bottom, mq.z}, under,
                       Vec3(wx - side * 0.1f, (mp.bottom + wp) * 0.5f, zc));
            // Fender wall: faces inward, above the bonnet.
            if (op.top > mp.top + 1e-4f || oq.top > mq.top + 1e-4f)
                b.Quad({wx, mp.top, mp.z}, {wx, op.top, mp.z}, {wx, oq.top, mq.z}, {wx, mq.top, mq.z}, paint,
                       Vec3(wx + side * 0.1f, (mp.top + op.top) * 0.5f, zc));
        }
    }
}

void BuildBody(const Shape& s, CarModel& car) {
    car.name = s.name;
    car.length = s.length;
    car.width = s.width;
    car.paint = s.paint;
    MeshBuilder b(car.body);
    const float hl = s.length * 0.5f;
    const float hw = s.width * 0.5f;
    const float clr = s.clearance;
    const float belt = s.height;
    const float front = hl, rear = -hl;
    const float cabFront = front - s.cabinStart * s.length;
    const float cabRear = front - s.cabinEnd * s.length;
    const float axle = hl - 0.85f;

    // The top of the lower body seen from the side, rear to front: tail, boot, roof line,
    // bonnet, nose, bumper.
    const float noseTop = belt - s.noseDrop;
    const float tailTop = belt - s.tailDrop;
    const std::vector<Vec2> chain = {
        {rear, tailTop - 0.12f},
        {rear + 0.08f, tailTop},
        {cabRear - 0.05f > rear + 0.2f ? cabRear - 0.05f : rear + 0.2f, belt},
        {cabFront + 0.1f, belt},
        {front - 0.18f, noseTop},
        {front, clr + 0.22f},
    };
    const Color bumper = (s.extras & kChromeBumpers) ? kChrome : kDark;

    // Stations: the chain's corners and, round each axle, the arch and fender outlines.
    std::vector<float> zs;
    for (const Vec2& p : chain) zs.push_back(p.x);
    const float fenderR = kArchRadius + kFenderThickness;
    for (float az : {-axle, axle}) {
        for (int k = 0; k <= kArchSteps; ++k) {
            const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(kArchSteps);
            zs.push_back(az + kArchRadius * std::cos(a));
        }
        zs.push_back(az - fenderR);
        zs.push_back(az + fenderR);
    }
    std::sort(zs.begin(), zs.end());
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float c) { return std::fabs(a - c) < 1e-3f; }), zs.end());

    std::vector<Station> mid, outer;
    for (float z : zs) {
        const float top = ChainAt(chain, z);
        float archBottom = clr, fenderTop = -1.f;
        bool edge = false;
        for (float az : {-axle, axle}) {
            const float dz = std::fabs(z - az);
            if (dz < kArchRadius + 1e-3f) {
                const float h = std::sqrt(std::max(0.f, kArchRadius * kArchRadius - dz * dz));
                archBottom = std::max(clr, kWheelRadius + h);
                edge = dz > kArchRadius - 2e-3f;
            }
            if (dz < fenderR) fenderTop = kWheelRadius + std::sqrt(fenderR * fenderR - dz * dz);
        }
        mid.push_back({z, clr, top});
        const float otop = std::max(top, fenderTop);
        if (edge && archBottom > clr + 1e-4f) {
            // The arch's foot: a straight step from the sill up into the arch.
            const bool rising = !outer.empty() && outer.back().bottom <= clr + 1e-4f;
            outer.push_back({z, rising ? clr : archBottom, otop});
            outer.push_back({z, rising ? archBottom : clr, otop});
            mid.push_back({z, clr, top});
        } else {
            outer.push_back({z, archBottom, otop});
        }
    }
    // The arch foot sits at the wheel centre's height when the sill is below it.
    for (Station& o : outer)
        if (o.bottom > clr + 1e-4f && o.bottom < kWheelRadius) o.bottom = kWheelRadius;

    const float inner = hw - kArchDepth;
    Strip(b, mid, 0.f, inner, false, s.paint, kDark, bumper, bumper);
    Strip(b, outer, inner, hw, true, s.paint, kDark, bumper, bumper);
    StripWalls(b, mid, outer, inner, s.paint, kDark);
    car.archRadius = kArchRadius;
    car.archInner = inner;

    Lights(b, s, front, rear, noseTop, tailTop);
    // Grille.
    b.Box({-hw * 0.45f, clr + 0.08f, front - 0.02f}, {hw * 0.45f, clr + 0.2f, front + 0.03f}, kDark);
    // A dark sill between the wheels grounds the body; a number plate under the tail lights.
    for (float side : {-1.f, 1.f}) {
        const float x0 = side > 0.f ? hw - 0.01f : -hw - 0.012f, x1 = side > 0.f ? hw + 0.012f : -hw + 0.01f;
        b.Box({x0, clr, -axle + kArchRadius}, {x1, clr + 0.07f, axle - kArchRadius}, kDark);
    }
    if (tailTop - clr > 0.42f)
        b.Box({-0.24f, clr + 0.06f, rear - 0.03f}, {0.24f, clr + 0.2f, rear + 0.01f}, kPlate);

    // Cabin: glass all round, painted roof.
    const float cw = hw - s.cabinInset;
    const float top = belt + s.cabinHeight;
    if (s.extras & kOpenTop) {
        b.Box({-cw, belt, cabFront - 0.08f}, {cw, top, cabFront}, kGlass);
        b.Box({-cw, top - 0.04f, cabFront - 0.1f}, {cw, top, cabFront + 0.02f}, kDark);
        b.Box({-cw + 0.1f, belt - 0.02f, cabRear}, {cw - 0.1f, belt + 0.02f, cabFront - 0.1f}, kDark);
    } else {
        std::vector<Vec2> cabin = {
            {cabRear, belt},
            {cabFront, belt},
            {cabFront - s.screenRake, top},
            {cabRear + s.rearRake, top},
        };
        // Edges: base, windscreen, roof, rear window.
        b.Prism(cabin, -cw, cw, kGlass, {s.paint, kGlass, s.paint, kGlass});
        // Door pillars so the glass reads as windows.
        const float mid = (cabFront + cabRear) * 0.5f;
        b.Box({-cw - 0.01f, belt, mid - 0.05f}, {cw + 0.01f, top - 0.02f, mid + 0.05f}, s.paint);
    }

    if (s.extras & kStripes) {
        b.Box({-0.28f, belt + 0.005f, cabFront + 0.1f}, {-0.1f, belt + 0.02f, front - 0.3f}, s.accent);
        b.Box({0.1f, belt + 0.005f, cabFront + 0.1f}, {0.28f, belt + 0.02f, front - 0.3f}, s.accent);
        if (!(s.extras & kOpenTop)) {
            b.Box({-0.28f, top, cabRear + s.rearRake}, {-0.1f, top + 0.015f, cabFront - s.screenRake}, s.accent);
            b.Box({0.1f, top, cabRear + s.rearRake}, {0.28f, top + 0.015f, cabFront - s.screenRake}, s.accent);
        }
    }
    if (s.extras & kScoop) {
        const float z = (front + cabFront) * 0.5f;
        b.Box({-0.3f, belt, z - 0.35f}, {0.3f, belt + 0.12f, z + 0.25f}, s.accent);
        b.Box({-0.22f, belt + 0.05f, z + 0.25f}, {0.22f, belt + 0.11f, z + 0.27f}, kDark);
    }
    if (s.extras & kSpoiler) {
        const float z = rear + 0.2f;
        for (float side : {-1.f, 1.f})
            b.Box({side * hw * 0.6f - 0.04f, tailTop, z - 0.04f}, {side * hw * 0.6f + 0.04f, tailTop + 0.25f, z + 0.04f},
                  kDark);
        b.Box({-hw + 0.05f, tailTop + 0.25f, z - 0.18f}, {hw - 0.05f, tailTop + 0.3f, z + 0.12f}, s.accent);
    }
    if (s.extras & kBed) {
        b.Box({-hw + 0.1f, belt - 0.04f, rear + 0.1f}, {hw - 0.1f, belt + 0.01f, cabRear - 0.05f}, kDark);
    }
    const float roofZ = (cabFront - s.screenRake + cabRear + s.rearRake) * 0.5f;
    if (s.extras & kLightBar) {
        b.Box({-0.5f, top, roofZ - 0.12f}, {0.f, top + 0.1f, roofZ + 0.12f}, Rgb(220, 30, 40));
        b.Box({0.f, top, roofZ - 0.12f}, {0.5f, top + 0.1f, roofZ + 0.12f}, Rgb(40, 90, 230));
    }
    if (s.extras & kTaxiSign) b.Box({-0.25f, top, roofZ - 0.1f}, {0.25f, top + 0.14f, roofZ + 0.1f}, Rgb(250, 250, 240));
    if (s.extras & kRoofRack) {
        for (float z : {roofZ - 0.35f, roofZ + 0.35f})
            b.Box({-cw + 0.05f, top, z - 0.03f}, {cw - 0.05f, top + 0.08f, z + 0.03f}, kDark);
    }
    b.Finish();

    // Tucked in from the side far enough that the steered front wheel's corner stays in its well.
    const float wx = hw - kWheelHalfWidth - 0.06f;
    car.wheelFL = {-wx, kWheelRadius, axle};
    car.wheelFR = {wx, kWheelRadius, axle};
    car.wheelRL = {-wx, kWheelRadius, -axle};
    car.wheelRR = {wx, kWheelRadius, -axle};
}

// name, L, W, belt height, clearance, nose drop, tail drop, cabin start/end, cabin h, inset,
// screen rake, rear rake, paint, accent, extras
const Shape kCategoryShapes[16] = {
    // Classic: three-box saloons with chrome bumpers.
    {"Classic Saloon", 4.4f, 1.8f, 0.95f, 0.32f, 0.12f, 0.1f, 0.34f, 0.72f, 0.55f, 0.12f, 0.32f, 0.3f,
     Rgb(236, 226, 196), kChrome, kChromeBumpers},
    {"Classic Coupe", 4.2f, 1.8f, 0.93f, 0.32f, 0.1f, 0.12f, 0.38f, 0.68f, 0.5f, 0.14f, 0.4f, 0.45f,
     Rgb(32, 142, 150), kChrome, kChromeBumpers},
    {"Classic Estate", 4.6f, 1.82f, 0.95f, 0.33f, 0.12f, 0.04f, 0.33f, 0.93f, 0.56f, 0.12f, 0.34f, 0.06f,
     Rgb(128, 30, 42), kChrome, kChromeBumpers | kRoofRack},
    {"Classic Cruiser", 4.8f, 1.86f, 0.9f, 0.3f, 0.1f, 0.08f, 0.36f, 0.7f, 0.52f, 0.13f, 0.36f, 0.34f,
     Rgb(30, 48, 96), kChrome, kChromeBumpers},
    // Muscle: long bonnet, short deck, set-back cabin, scoops and stripes.
    {"Muscle Charger", 4.7f, 1.95f, 0.9f, 0.28f, 0.04f, 0.06f, 0.45f, 0.74f, 0.46f, 0.16f, 0.34f, 0.4f,
     Rgb(236, 108, 22), kDark, kScoop | kStripes},
    {"Muscle Hornet", 4.6f, 1.95f, 0.88f, 0.28f, 0.05f, 0.05f, 0.46f, 0.76f, 0.44f, 0.16f, 0.36f, 0.42f,
     Rgb(246, 204, 30), kDark, kStripes | kSpoiler},
    {"Muscle Fury", 4.8f, 1.98f, 0.92f, 0.29f, 0.04f, 0.07f, 0.44f, 0.72f, 0.47f, 0.17f, 0.32f, 0.36f,
     Rgb(196, 22, 30), Rgb(245, 245, 245), kScoop | kStripes},
    {"Muscle Midnight", 4.7f, 1.96f, 0.9f, 0.28f, 0.05f, 0.06f, 0.45f, 0.75f, 0.45f, 0.16f, 0.38f, 0.44f,
     Rgb(26, 26, 30), Rgb(212, 172, 60), kScoop | kStripes | kSpoiler},
    // Retro: short, tall and round-shouldered, pastel paint.
    {"Retro Bubble", 3.9f, 1.75f, 0.98f, 0.34f, 0.34f, 0.3f, 0.3f, 0.82f, 0.66f, 0.2f, 0.42f, 0.5f,
     Rgb(150, 214, 190), kChrome, kChromeBumpers},
    {"Retro Dart", 4.0f, 1.76f, 0.96f, 0.34f, 0.3f, 0.26f, 0.32f, 0.8f, 0.62f, 0.2f, 0.4f, 0.46f,
     Rgb(150, 190, 232), kChrome, kChromeBumpers},
    {"Retro Bloom", 3.8f, 1.72f, 1.0f, 0.35f, 0.36f, 0.32f, 0.3f, 0.84f, 0.68f, 0.22f, 0.44f, 0.52f,
     Rgb(238, 168, 186), kChrome, kChromeBumpers},
    {"Retro Sunny", 4.1f, 1.78f, 0.97f, 0.34f, 0.3f, 0.22f, 0.3f, 0.86f, 0.64f, 0.2f, 0.36f, 0.3f,
     Rgb(222, 176, 58), kChrome, kChromeBumpers | kRoofRack},
    // Sports: low wedges with the cabin forward, most with a wing.
    {"Sports Vento", 4.4f, 1.95f, 0.76f, 0.22f, 0.32f, 0.06f, 0.3f, 0.66f, 0.4f, 0.2f, 0.5f, 0.46f,
     Rgb(212, 20, 30), kDark, kSpoiler},
    {"Sports Viper", 4.5f, 1.96f, 0.74f, 0.22f, 0.3f, 0.04f, 0.32f, 0.64f, 0.38f, 0.22f, 0.54f, 0.4f,
     Rgb(130, 220, 40), kDark, kSpoiler | kStripes},
    {"Sports Silver", 4.3f, 1.93f, 0.76f, 0.23f, 0.3f, 0.08f, 0.3f, 0.68f, 0.41f, 0.2f, 0.48f, 0.5f,
     Rgb(190, 196, 204), kDark, kNone},
    {"Sports Nebula", 4.6f, 2.0f, 0.72f, 0.2f, 0.34f, 0.04f, 0.32f, 0.62f, 0.37f, 0.22f, 0.56f, 0.36f,
     Rgb(112, 46, 176), Rgb(40, 220, 230), kSpoiler | kStripes},
};

// Row order is the index into testDriveCars, so moving a row changes which car an index gives.
const Shape kTestDriveShapes[12] = {
    {"Pickup", 5.0f, 1.95f, 1.1f, 0.42f, 0.1f, 0.02f, 0.3f, 0.55f, 0.62f, 0.1f, 0.28f, 0.04f,
     Rgb(60, 100, 60), kDark, kBed},
    {"Van", 4.9f, 1.95f, 1.05f, 0.38f, 0.3f, 0.02f, 0.14f, 0.98f, 0.95f, 0.06f, 0.3f, 0.02f,
     Rgb(240, 240, 236), Rgb(30, 110, 200), kStripes},
    {"SUV", 4.7f, 1.95f, 1.1f, 0.45f, 0.12f, 0.04f, 0.3f, 0.95f, 0.72f, 0.1f, 0.3f, 0.1f,
     Rgb(70, 74, 82), kDark, kRoofRack},
    {"Hatchback", 3.8f, 1.74f, 0.92f, 0.3f, 0.2f, 0.06f, 0.3f, 0.96f, 0.6f, 0.12f, 0.4f, 0.16f,
     Rgb(240, 200, 40), kDark, kNone},
    {"Taxi", 4.5f, 1.8f, 0.95f, 0.32f, 0.12f, 0.1f, 0.34f, 0.74f, 0.56f, 0.12f, 0.32f, 0.3f,
     Rgb(250, 196, 20), kDark, kTaxiSign | kStripes},
    {"Patrol", 4.6f, 1.85f, 0.95f, 0.32f, 0.12f, 0.1f, 0.34f, 0.74f, 0.56f, 0.12f, 0.32f, 0.3f,
     Rgb(245, 245, 245), Rgb(20, 30, 60), kLightBar},
    {"Roadster", 4.0f, 1.8f, 0.82f, 0.26f, 0.22f, 0.1f, 0.42f, 0.7f, 0.3f, 0.12f, 0.0f, 0.0f,
     Rgb(200, 30, 70), kDark, kOpenTop},
    {"Wagon", 4.7f, 1.82f, 0.95f, 0.33f, 0.14f, 0.03f, 0.32f, 0.95f, 0.58f, 0.12f, 0.34f, 0.05f,
     Rgb(118, 84, 58), Rgb(200, 160, 110), kRoofRack},
    {"Rally", 4.0f, 1.8f, 0.92f, 0.34f, 0.18f, 0.06f, 0.32f, 0.94f, 0.6f, 0.12f, 0.4f, 0.2f,
     Rgb(24, 80, 200), Rgb(250, 250, 250), kStripes | kSpoiler | kRoofRack},
    {"Limousine", 6.0f, 1.9f, 0.95f, 0.3f, 0.1f, 0.1f, 0.27f, 0.8f, 0.56f, 0.12f, 0.3f, 0.3f,
     Rgb(18, 18, 22), kChrome, kChromeBumpers},
    {"Hypercar", 4.6f, 2.05f, 0.66f, 0.18f, 0.3f, 0.02f, 0.3f, 0.6f, 0.36f, 0.26f, 0.6f, 0.44f,
     Rgb(250, 130, 0), kDark, kSpoiler},
    {"Jeep", 4.1f, 1.85f, 1.15f, 0.5f, 0.04f, 0.02f, 0.3f, 0.92f, 0.7f, 0.08f, 0.12f, 0.02f,
     Rgb(110, 120, 70), kDark, kRoofRack},
};

}  // namespace

CarModels BuildCarModels() {
    CarModels out;
    // BuildBody fills existing elements by reference, so both lists get their full size first. The
    // sizes, the loop bounds and the table sizes must change together.
    out.categoryCars.resize(16);
    out.testDriveCars.resize(12);
    // Keeps the row order that CarModels::Category relies on, four rows to a family: category 2,
    // index 1 is row 9, the Retro Dart.
    for (int i = 0; i < 16; ++i) BuildBody(kCategoryShapes[i], out.categoryCars[i]);
    for (int i = 0; i < 12; ++i) BuildBody(kTestDriveShapes[i], out.testDriveCars[i]);
    out.wheel.name = "Wheel";
    MeshBuilder w(out.wheel);
    w.CylinderX(Vec3(0.f), kWheelRadius, kWheelHalfWidth, 12, kTyre, kTyre);
    // The hub is 0.01 wider than the tyre on each side; at equal width its end faces would
    // coincide with the tyre's.
    w.CylinderX(Vec3(0.f), kWheelRadius * 0.55f, kWheelHalfWidth + 0.01f, 8, kHub, kHub);
    w.Finish();
    out.wheelRadius = kWheelRadius;
    // Goes through pointers because a braced list of the vectors themselves would hold copies, and
    // the names would be lost with them.
    for (auto* list : {&out.categoryCars, &out.testDriveCars})
        for (CarModel& c : *list) c.body.name = c.name;
    return out;
}

// The first call builds the set and later calls return the same one, so references into it stay
// good until the process ends.
const CarModels& Cars() {
    static const CarModels models = BuildCarModels();
    return models;
}

}  // namespace content
