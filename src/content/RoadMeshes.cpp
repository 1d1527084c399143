/*
 * Builds one patch of road, with its surroundings, as a single mesh, and supplies four looks with
 * a matching sky. BuildRoadPatch lays surface, markings and optional rails and lamps, then hands
 * one Scatter to Scenery and after it to Horizon. Those two share its random stream, so their
 * order and number of draws decide where things stand. The patch is centred on its origin, with x
 * across the road, z along it and asphalt at y = 0.
 */
#include "content/RoadMeshes.h"

#include <cmath>
#include <cstdint>

#include "content/LowPolyBuilder.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

constexpr Color Rgb(float r, float g, float b) { return Color{r, g, b, 1.f}; }

// Factors above 1 brighten. Nothing is clamped here, so a bright colour can pass 1; alpha is left
// alone.
Color Shade(Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, c.a}; }

// Scenery placement: a fixed little generator, so every patch of a look is the same and the
// game's own random stream is left alone.
class Scatter {
public:
    explicit Scatter(std::uint32_t seed) : s_(seed) {}
    float Next() {
        // Relies on unsigned arithmetic wrapping at 32 bits, which makes the sequence the same on
        // each platform.
        s_ = s_ * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random in this kind of generator. The 24 left fit a
        // float exactly, so the result is at least 0 and stays below 1.
        return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t s_;
};

// The flat layers lie at slightly different heights, markings above the asphalt and shoulder and
// ground below it, so that neighbouring or overlapping surfaces don't share a plane and flicker.
constexpr float kMarkHeight = 0.01f;
constexpr float kShoulderDrop = -0.02f;
constexpr float kGroundDrop = -0.05f;
constexpr float kGroundReach = 170.f;  // the ground runs out past the fog on both sides

void Surface(LowPolyBuilder& b, const RoadLook& look, const RoadShape& s) {
    const float h = s.length * 0.5f;
    // Half a lane, as the worn middle strip runs from -lane to +lane.
    const float lane = s.laneWidth * 0.5f;
    b.FlatRect(-s.roadHalfWidth, -h, -lane, h, 0.f, look.asphalt);
    b.FlatRect(-lane, -h, lane, h, 0.f, look.asphaltWorn);
    b.FlatRect(lane, -h, s.roadHalfWidth, h, 0.f, look.asphalt);
    for (float side : {-1.f, 1.f}) {
        // On the left side `out` is smaller than `in`; FlatRect sorts them, so one loop serves
        // both sides.
        const float in = side * s.roadHalfWidth, out = side * s.shoulderHalfWidth;
        b.FlatRect(in, -h, out, h, kShoulderDrop, look.shoulder);
        // Near ground gives way to far ground 34 units out, which assumes the shoulder ends before
        // that.
        b.FlatRect(out, -h, side * 34.f, h, kGroundDrop, look.groundNear);
        b.FlatRect(side * 34.f, -h, side * kGroundReach, h, kGroundDrop, look.groundFar);
    }
}

void Markings(LowPolyBuilder& b, const RoadLook& look, const RoadShape& s) {
    const float h = s.length * 0.5f;
    // Each dash is followed by a gap of 5. A patch 40 long starts dashes at -19, -11, -3, 5 and
    // 13; the last ends at 16, leaving 4 before the edge and 1 after the next patch begins. The
    // rhythm carries over the joint only if the length is a multiple of 8.
    constexpr float kDash = 3.f, kPeriod = 8.f, kLine = 0.16f;
    for (float x : {-s.laneWidth * 0.5f, s.laneWidth * 0.5f})
        for (float z = -h + 1.f; z + kDash <= h; z += kPeriod)
            b.FlatRect(x - kLine * 0.5f, z, x + kLine * 0.5f, z + kDash, kMarkHeight, look.laneMark);
    // Keeps the edge line's centre 0.35 inside the asphalt.
    const float edge = s.roadHalfWidth - 0.35f;
    for (float x : {-edge, edge}) b.FlatRect(x - 0.1f, -h, x + 0.1f, h, kMarkHeight, look.edgeMark);
}

void GuardRails(LowPolyBuilder& b, const RoadLook& look, const RoadShape& s) {
    const float h = s.length * 0.5f;
    const float x = s.shoulderHalfWidth + 0.4f;
    for (float side : {-1.f, 1.f}) {
        // Posts begin half a spacing in, so a patch 40 long gets 8, from -17.5 to 17.5, and the
        // spacing holds across a joint when the length is a multiple of 5.
        for (float z = -h + 2.5f; z < h; z += 5.f)
            b.Box({side * x, 0.35f, z}, {0.12f, 0.7f, 0.12f}, Shade(look.sceneryAccent, 0.7f));
        // One rail runs the full length, so rails of adjoining patches meet end to end.
        b.Box({side * x, 0.62f, 0.f}, {0.08f, 0.3f, s.length}, look.sceneryAccent);
    }
}

void StreetLights(LowPolyBuilder& b, const RoadLook& look, const RoadShape& s) {
    const float h = s.length * 0.5f;
    const float x = s.shoulderHalfWidth + 1.f;
    for (float side : {-1.f, 1.f}) {
        // The lamps are staggered, the left one a quarter of the way along the patch and the right
        // one three quarters.
        const float z = side < 0 ? -h * 0.5f : h * 0.5f;
        b.Box({side * x, 3.5f, z}, {0.2f, 7.f, 0.2f}, Rgb(0.32f, 0.33f, 0.36f));
        // The arm is 2.2 long and centred 1.1 in from the pole, so it reaches from the pole
        // towards the road. The lamp below hangs flush with its underside.
        b.Box({side * (x - 1.1f), 6.9f, z}, {2.2f, 0.15f, 0.25f}, Rgb(0.32f, 0.33f, 0.36f));
        b.Box({side * (x - 2.f), 6.75f, z}, {0.6f, 0.15f, 0.4f}, look.sceneryAccent);
    }
}

void Tree(LowPolyBuilder& b, Vec3 at, float size, Color crown, Color trunk) {
    // At size 1 the trunk ends at 1.8. The lower cone starts at 1.4 and the upper at 2.7, below
    // the first one's tip at 4, so the parts overlap and no gap shows.
    b.Box(at + Vec3(0.f, 0.9f * size, 0.f), Vec3(0.35f, 1.8f, 0.35f) * size, trunk);
    b.Cone(at + Vec3(0.f, 1.4f * size, 0.f), 1.5f * size, 2.6f * size, 6, crown);
    b.Cone(at + Vec3(0.f, 2.7f * size, 0.f), 1.1f * size, 2.2f * size, 6, Shade(crown, 1.15f));
}

void Bush(LowPolyBuilder& b, Vec3 at, float size, Color c) {
    b.Cone(at, 0.9f * size, 0.9f * size, 5, c);
}

void Cactus(LowPolyBuilder& b, Vec3 at, float size, Color body) {
    // The stem is centred at half its height, so it stands on `at`. The single arm is a short bar
    // and an upright piece on the +x side, which all cacti share as nothing rotates them.
    b.Box(at + Vec3(0.f, 1.4f * size, 0.f), Vec3(0.45f, 2.8f, 0.45f) * size, body);
    b.Box(at + Vec3(0.45f * size, 1.6f * size, 0.f), Vec3(0.5f, 0.3f, 0.3f) * size, body);
    b.Box(at + Vec3(0.6f * size, 2.1f * size, 0.f), Vec3(0.3f, 0.9f, 0.3f) * size, Shade(body, 0.9f));
}

void Rock(LowPolyBuilder& b, Vec3 at, float size, Color c) {
    // The inset is scaled too, so a rock keeps its form at any size: at size 1 the top is 1.0 by
    // 0.8.
    b.TaperedBox(at + Vec3(0.f, 0.5f * size, 0.f), Vec3(1.8f, 1.f, 1.4f) * size, Vec3(0.4f, 0.3f, 0.3f) * size, c);
}

void Building(LowPolyBuilder& b, Vec3 at, Vec3 size, Color wall, Color roof, Color window) {
    b.Box(at + Vec3(0.f, size.y * 0.5f, 0.f), size, wall);
    b.Box(at + Vec3(0.f, size.y + 0.15f, 0.f), Vec3(size.x + 0.3f, 0.3f, size.z + 0.3f), roof);
    // A lit band of windows on the face toward the road.
    const float face = at.x > 0.f ? at.x - size.x * 0.5f - 0.02f : at.x + size.x * 0.5f + 0.02f;
    // Bands start at 2 and repeat every 3, staying more than 1 below the roof. A wall 12 high gets
    // them at 2, 5 and 8. Each band lies against the wall and stands 0.04 proud of it.
    for (float y = 2.f; y < size.y - 1.f; y += 3.f)
        b.Box({face, at.y + y, at.z}, {0.04f, 1.1f, size.z * 0.8f}, window);
}

// Far hills or mesas: a few big, cheap shapes that sit in the fog.
void Horizon(LowPolyBuilder& b, const RoadLook& look, const RoadShape& s, Scatter& rnd) {
    const float h = s.length * 0.5f;
    for (float side : {-1.f, 1.f}) {
        const float x = side * rnd.Range(70.f, 120.f);
        const float z = rnd.Range(-h * 0.6f, h * 0.6f);
        if (look.roadside == Roadside::Desert) {
            b.TaperedBox({x, 7.f, z}, {36.f, 14.f, s.length * 0.8f}, {6.f, 4.f, 4.f}, Shade(look.scenerySecond, 0.85f));
        } else if (look.roadside == Roadside::City) {
            // City blocks stand at half the drawn distance, 35 to 60 out.
            Building(b, {x * 0.5f, 0.f, z}, {10.f, rnd.Range(18.f, 34.f), 12.f}, Shade(look.sceneryMain, 0.7f),
                     look.scenerySecond, look.sceneryAccent);
        } else {
            const float w = rnd.Range(30.f, 50.f), top = rnd.Range(9.f, 16.f);
            // A hill is a flat sheet without thickness. The mesh is marked as solid, where only
            // outsides count, so the sheet is added once for each direction.
            b.Triangle({x - w, kGroundDrop, z}, {x, top, z}, {x + w, kGroundDrop, z}, Shade(look.groundFar, 0.8f));
            b.Triangle({x + w, kGroundDrop, z}, {x, top, z}, {x - w, kGroundDrop, z}, Shade(look.groundFar, 0.8f));
        }
    }
}

void Scenery(LowPolyBuilder& b, const RoadLook& look, const RoadShape& s, Scatter& rnd) {
    const float h = s.length * 0.5f;
    // Keeps scenery at least 3 beyond the shoulder; some kinds shift this start.
    const float near = s.shoulderHalfWidth + 3.f;
    switch (look.roadside) {
        case Roadside::Meadow: {
            // The count follows the length, so the density stays the same: 40 units give 8 trees
            // and as many bushes.
            const int trees = static_cast<int>(s.length / 5.f);
            for (int i = 0; i < trees; ++i) {
                // Alternating sides gives both an even share, whatever the random numbers are.
                const float side = (i % 2) ? 1.f : -1.f;
                Tree(b, {side * rnd.Range(near, 38.f), kGroundDrop, rnd.Range(-h, h)}, rnd.Range(0.8f, 1.3f),
                     look.sceneryMain, look.scenerySecond);
            }
            for (int i = 0; i < trees; ++i) {
                const float side = (i % 2) ? -1.f : 1.f;
                // Bushes may stand 1.5 closer to the road than trees, and they begin on the other
                // side.
                Bush(b, {side * rnd.Range(near - 1.5f, 24.f), kGroundDrop, rnd.Range(-h, h)}, rnd.Range(0.6f, 1.1f),
                     Shade(look.sceneryMain, 1.3f));
            }
            break;
        }
        case Roadside::Forest: {
            const int trees = static_cast<int>(s.length / 3.f);
            for (int i = 0; i < trees; ++i) {
                const float side = (i % 2) ? 1.f : -1.f;
                // Every third tree takes the accent colour. Thirds and the alternating sides don't
                // coincide, so both sides get some.
                const Color crown = (i % 3 == 0) ? look.sceneryAccent : look.sceneryMain;
                Tree(b, {side * rnd.Range(near, 30.f), kGroundDrop, rnd.Range(-h, h)}, rnd.Range(0.9f, 1.6f), crown,
                     look.scenerySecond);
            }
            break;
        }
        case Roadside::Desert: {
            const int pieces = static_cast<int>(s.length / 5.f);
            for (int i = 0; i < pieces; ++i) {
                const float side = (i % 2) ? 1.f : -1.f;
                const Vec3 at{side * rnd.Range(near, 36.f), kGroundDrop, rnd.Range(-h, h)};
                // Every third piece is a rock: of 8 pieces, numbers 2 and 5, leaving 6 cacti.
                if (i % 3 == 2)
                    Rock(b, at, rnd.Range(0.8f, 2.2f), look.scenerySecond);
                else
                    Cactus(b, at, rnd.Range(0.8f, 1.3f), look.sceneryMain);
            }
            // Reflector posts along the verge, telegraph poles further out.
            for (float side : {-1.f, 1.f})
                for (float z = -h + 5.f; z < h; z += 10.f)
                    b.Box({side * (s.shoulderHalfWidth + 0.3f), 0.5f, z}, {0.12f, 1.f, 0.12f}, look.sceneryAccent);
            // Poles stand only on the left, 10 into the patch and then every 30. A patch 40 long
            // gets one, since the next would fall on its far edge.
            for (float z = -h + 10.f; z < h; z += 30.f) {
                const float x = -(s.shoulderHalfWidth + 7.f);
                b.Box({x, 3.5f, z}, {0.25f, 7.f, 0.25f}, look.scenerySecond);
                b.Box({x, 6.6f, z}, {2.4f, 0.18f, 0.18f}, look.scenerySecond);
            }
            break;
        }
        case Roadside::City:
            for (float side : {-1.f, 1.f}) {
                float z = -h;
                // Fills each side with buildings end to end and stops when 4 or less is left, so
                // no building becomes a sliver.
                while (z < h - 4.f) {
                    const float depth = rnd.Range(8.f, 14.f);
                    // Trimmed to what remains, so the last building doesn't reach into the next
                    // patch.
                    const float len = std::fmin(rnd.Range(8.f, 14.f), h - z);
                    // Half the depth is added to the centre, so all fronts line up 4 beyond `near`
                    // while the depths vary. Taking 1 off the length leaves an alley between
                    // neighbours.
                    Building(b, {side * (near + 4.f + depth * 0.5f), 0.f, z + len * 0.5f},
                             {depth, rnd.Range(8.f, 22.f), len - 1.f}, look.sceneryMain, look.scenerySecond,
                             look.sceneryAccent);
                    z += len;
                }
            }
            break;
    }
}

}  // namespace

void BuildRoadPatch(const RoadLook& look, const RoadShape& shape, eng::Mesh& out) {
    out.name = look.name;
    // The builder appends, so `out` should come in empty.
    LowPolyBuilder b(out);
    // The generator starts afresh on each call, so the same look and shape give the same patch.
    // Mixing in the roadside gives each kind its own sequence. A random draw added to Scenery
    // shifts all that follow, including those in Horizon.
    Scatter rnd(0x5eed1234u ^ static_cast<std::uint32_t>(look.roadside));
    Surface(b, look, shape);
    Markings(b, look, shape);
    if (look.guardRails) GuardRails(b, look, shape);
    if (look.streetLights) StreetLights(b, look, shape);
    Scenery(b, look, shape, rnd);
    Horizon(b, look, shape, rnd);
    b.Finish();
}

const RoadLook& DaytimeHighway() {
    // The values go in by position, here and in the other looks, so they must follow the order of
    // RoadLook's fields. As a local static the look is built once and its reference stays valid.
    static const RoadLook look{"road.highway", Rgb(0.22f, 0.23f, 0.25f), Rgb(0.26f, 0.27f, 0.29f),
                               Rgb(0.95f, 0.95f, 0.92f), Rgb(0.97f, 0.97f, 0.95f), Rgb(0.55f, 0.53f, 0.48f),
                               Rgb(0.36f, 0.62f, 0.27f), Rgb(0.42f, 0.66f, 0.32f), Roadside::Meadow,
                               Rgb(0.2f, 0.5f, 0.2f), Rgb(0.42f, 0.29f, 0.18f), Rgb(0.75f, 0.77f, 0.8f),
                               true, false};
    return look;
}

const RoadLook& DuskDesert() {
    static const RoadLook look{"road.desert", Rgb(0.3f, 0.25f, 0.24f), Rgb(0.34f, 0.29f, 0.27f),
                               Rgb(0.96f, 0.9f, 0.75f), Rgb(0.98f, 0.78f, 0.2f), Rgb(0.72f, 0.52f, 0.35f),
                               Rgb(0.85f, 0.58f, 0.36f), Rgb(0.78f, 0.5f, 0.34f), Roadside::Desert,
                               Rgb(0.33f, 0.5f, 0.26f), Rgb(0.6f, 0.33f, 0.22f), Rgb(1.f, 0.45f, 0.2f),
                               false, false};
    return look;
}

const RoadLook& AutumnForest() {
    static const RoadLook look{"road.forest", Rgb(0.2f, 0.2f, 0.21f), Rgb(0.24f, 0.24f, 0.25f),
                               Rgb(0.95f, 0.95f, 0.9f), Rgb(0.95f, 0.95f, 0.9f), Rgb(0.45f, 0.38f, 0.3f),
                               Rgb(0.45f, 0.38f, 0.2f), Rgb(0.36f, 0.42f, 0.2f), Roadside::Forest,
                               Rgb(0.85f, 0.42f, 0.12f), Rgb(0.35f, 0.24f, 0.16f), Rgb(0.9f, 0.7f, 0.15f),
                               true, false};
    return look;
}

const RoadLook& NightCity() {
    static const RoadLook look{"road.city", Rgb(0.13f, 0.13f, 0.16f), Rgb(0.16f, 0.16f, 0.19f),
                               Rgb(0.9f, 0.9f, 0.85f), Rgb(0.95f, 0.8f, 0.3f), Rgb(0.3f, 0.3f, 0.33f),
                               Rgb(0.22f, 0.22f, 0.25f), Rgb(0.18f, 0.18f, 0.22f), Roadside::City,
                               Rgb(0.35f, 0.37f, 0.45f), Rgb(0.2f, 0.2f, 0.24f), Rgb(1.f, 0.85f, 0.45f),
                               false, true};
    return look;
}

eng::SkyMaterial SkyFor(const RoadLook& look) {
    // Starts from the material's default values, and each case sets only what differs. A new kind
    // of roadside needs a case here and another in Scenery, as neither switch has a default.
    eng::SkyMaterial sky;
    switch (look.roadside) {
        case Roadside::Meadow:
            sky.name = "sky.day";
            sky.zenith = Rgb(0.22f, 0.45f, 0.85f);
            sky.horizon = Rgb(0.75f, 0.86f, 0.96f);
            sky.ground = Rgb(0.4f, 0.55f, 0.3f);
            // The same colour as the horizon, so distant ground fades into the sky without a
            // visible edge. This sky keeps the default sun, ambient light and fog distances.
            sky.fog = Rgb(0.75f, 0.86f, 0.96f);
            break;
        case Roadside::Desert:
            sky.name = "sky.dusk";
            sky.zenith = Rgb(0.2f, 0.18f, 0.42f);
            sky.horizon = Rgb(0.98f, 0.55f, 0.3f);
            sky.ground = Rgb(0.6f, 0.4f, 0.3f);
            sky.fog = Rgb(0.93f, 0.6f, 0.42f);
            // Replaces the default sun for a low, warm light, while the fog distances stay as they
            // were.
            sky.sunDirection = Vec3(0.6f, -0.35f, 0.7f);
            sky.sunColor = Rgb(1.f, 0.7f, 0.45f);
            sky.ambient = Rgb(0.5f, 0.4f, 0.45f);
            break;
        case Roadside::Forest:
            sky.name = "sky.overcast";
            sky.zenith = Rgb(0.45f, 0.52f, 0.62f);
            sky.horizon = Rgb(0.8f, 0.8f, 0.78f);
            sky.ground = Rgb(0.4f, 0.38f, 0.3f);
            sky.fog = Rgb(0.78f, 0.78f, 0.76f);
            // Sets its own fog range but keeps the default sun.
            sky.fogStart = 60.f;
            sky.fogEnd = 380.f;
            sky.ambient = Rgb(0.55f, 0.55f, 0.55f);
            break;
        case Roadside::City:
            sky.name = "sky.night";
            sky.zenith = Rgb(0.03f, 0.04f, 0.12f);
            sky.horizon = Rgb(0.25f, 0.2f, 0.35f);
            sky.ground = Rgb(0.1f, 0.1f, 0.12f);
            sky.fog = Rgb(0.18f, 0.16f, 0.26f);
            sky.fogStart = 50.f;
            sky.fogEnd = 400.f;
            sky.sunDirection = Vec3(0.2f, -1.f, 0.3f);
            sky.sunColor = Rgb(0.55f, 0.6f, 0.8f);
            sky.ambient = Rgb(0.35f, 0.35f, 0.45f);
            break;
    }
    return sky;
}

}  // namespace content
