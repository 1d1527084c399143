// The window backend's arithmetic that needs no GL context: the camera basis and projection,
// the radial fill fan, and frame pacing.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Render.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/RenderQuality.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/UiRenderer.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using eng::Vec4;

Vec3 Project(const eng::sdl::FrameCamera& c, Vec3 world) {
    eng::Vec4 clip = c.projection * c.view * eng::Vec4(world, 1.f);
    return Vec3(clip) / clip.w;
}

TEST(CameraBasis, AheadIsTheCentreRightIsRightUpIsUp) {
    // A rig looking down +Z from above, pitched 15 degrees down, as the run cameras are.
    auto cam = eng::sdl::SceneRenderer::CameraFor(Vec3(0, 4, -8), eng::EulerToQuat(Vec3(15, 0, 0)), 60.f, 0.3f,
                                                  600.f, 16.f / 9.f);
    Vec3 ahead = cam.eye + cam.forward * 50.f;
    Vec3 centre = Project(cam, ahead);
    EXPECT_NEAR(centre.x, 0.f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
    EXPECT_GT(centre.z, -1.f);
    EXPECT_LT(centre.z, 1.f);
    // World +X must land on the right of the screen: a mirrored view steers the wrong way.
    EXPECT_GT(Project(cam, ahead + Vec3(5, 0, 0)).x, 0.05f);
    EXPECT_GT(Project(cam, ahead + Vec3(0, 5, 0)).y, 0.05f);
    // Behind the eye is outside the depth range.
    eng::Vec4 behind = cam.projection * cam.view * eng::Vec4(cam.eye - cam.forward * 5.f, 1.f);
    EXPECT_LT(behind.w, 0.f);
    // A yawed rig looks where its transform faces.
    auto turned = eng::sdl::SceneRenderer::CameraFor(Vec3(0), eng::EulerToQuat(Vec3(0, 90, 0)), 60.f, 0.3f, 600.f, 1.f);
    EXPECT_NEAR(Project(turned, Vec3(10, 0, 0)).x, 0.f, 1e-4f);
}

float FanArea(const Vec2* p, int n) {
    float a = 0.f;
    for (int i = 0; i + 2 < n; i += 3) a += std::fabs((p[i + 1].x - p[i].x) * (p[i + 2].y - p[i].y) -
                                                       (p[i + 2].x - p[i].x) * (p[i + 1].y - p[i].y)) * 0.5f;
    return a;
}

TEST(RadialFill, CoversTheSweptShareOfTheRectExactly) {
    const Vec4 rect(10, 20, 100, 100);
    Vec2 pts[18];
    struct Case {
        float amount;
        float share;
    };
    // On a square, each eighth of a turn from an edge centre sweeps an eighth of the area.
    for (Case c : {Case{0.125f, 0.125f}, Case{0.25f, 0.25f}, Case{0.5f, 0.5f}, Case{0.875f, 0.875f}, Case{1.f, 1.f}}) {
        for (int origin = 0; origin < 4; ++origin) {
            int n = eng::sdl::UiRenderer::RadialFan(rect, origin, origin % 2 == 0, c.amount, pts, 18);
            ASSERT_GT(n, 0);
            EXPECT_NEAR(FanArea(pts, n), c.share * 100.f * 100.f, 1.f) << c.amount << " origin " << origin;
            for (int i = 0; i < n; ++i) {
                EXPECT_GE(pts[i].x, 10.f - 1e-3f);
                EXPECT_LE(pts[i].x, 110.f + 1e-3f);
                EXPECT_GE(pts[i].y, 20.f - 1e-3f);
                EXPECT_LE(pts[i].y, 120.f + 1e-3f);
            }
        }
    }
    EXPECT_EQ(eng::sdl::UiRenderer::RadialFan(rect, 0, true, 0.f, pts, 18), 0);
}

TEST(RadialFill, ClockwiseFromTheBottomFillsTheLeftFirst) {
    Vec2 pts[18];
    int n = eng::sdl::UiRenderer::RadialFan(Vec4(0, 0, 100, 100), 0, true, 0.25f, pts, 18);
    float cx = 0.f;
    for (int i = 0; i < n; ++i) cx += pts[i].x;
    EXPECT_LT(cx / n, 50.f);
    n = eng::sdl::UiRenderer::RadialFan(Vec4(0, 0, 100, 100), 0, false, 0.25f, pts, 18);
    cx = 0.f;
    for (int i = 0; i < n; ++i) cx += pts[i].x;
    EXPECT_GT(cx / n, 50.f);
}

TEST(FramePacer, HoldsTheTargetRateAndClampsStalls) {
    using eng::sdl::FramePacer;
    EXPECT_DOUBLE_EQ(FramePacer::NextStart(10.0, 60, false), 10.0 + 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(FramePacer::NextStart(10.0, 60, true), 10.0);   // vsync paces
    EXPECT_DOUBLE_EQ(FramePacer::NextStart(10.0, 0, false), 10.0);   // no target
    FramePacer p;
    EXPECT_FLOAT_EQ(p.FrameSeconds(100.0, 60), 1.f / 60.f);  // the first frame
    EXPECT_NEAR(p.FrameSeconds(100.02, 60), 0.02f, 1e-5f);
    EXPECT_FLOAT_EQ(p.FrameSeconds(105.0, 60), static_cast<float>(FramePacer::kMaxFrameSeconds));  // a stall
}

TEST(RenderQuality, EachLevelUpCostsMoreNeverLess) {
    for (int level = 0; level < 2; ++level) {
        auto lo = eng::sdl::RenderQuality::ForLevel(level), hi = eng::sdl::RenderQuality::ForLevel(level + 1);
        const auto loSize = lo.FrameSize(1280, 720), hiSize = hi.FrameSize(1280, 720);
        EXPECT_LE(loSize.width * loSize.height, hiSize.width * hiSize.height);
        EXPECT_LE(lo.msaaSamples, hi.msaaSamples);
        EXPECT_LE(lo.drawDistance, hi.drawDistance);
        EXPECT_LE(lo.particleShare, hi.particleShare);
        EXPECT_GE(lo.fogPerVertex, hi.fogPerVertex) << "a higher level with the cheaper fog";
    }
    EXPECT_LT(eng::sdl::RenderQuality::ForLevel(0).FrameSize(1280, 720).width, 1280);
    // The phone setting's fragment shader reads the colour alone; the top level keeps fog per pixel.
    EXPECT_TRUE(eng::sdl::RenderQuality::ForLevel(0).fogPerVertex);
    EXPECT_FALSE(eng::sdl::RenderQuality::ForLevel(2).fogPerVertex);
}

// A mesh is drawn while any part of its box lies between the near plane and the draw distance,
// measured along the view; what is wholly behind the eye or past the distance is left out.
TEST(DepthRange, KeepsWhatReachesIntoTheViewAndDropsTheRest) {
    // Looking down +Z from the origin, level, as a road camera nearly is.
    const auto cam = eng::sdl::SceneRenderer::CameraFor(Vec3(0), eng::Quat(1, 0, 0, 0), 60.f, 0.3f, 600.f, 16.f / 9.f);
    // A road patch: 340 wide, 2 high, 60 long, centred on its origin.
    const Vec3 lo(-170, -1, -30), hi(170, 1, 30);
    auto at = [](Vec3 p, float yawDegrees = 0.f, float scale = 1.f) {
        eng::Mat4 m = glm::translate(eng::Mat4(1.f), p);
        m = glm::rotate(m, glm::radians(yawDegrees), Vec3(0, 1, 0));
        return glm::scale(m, Vec3(scale));
    };
    struct Case {
        const char* name;
        eng::Mat4 model;
        bool drawn;
    } cases[] = {
        {"the patch the camera stands in", at(Vec3(0, 0, 10)), true},
        {"just behind: its far end short of the near plane", at(Vec3(0, 0, -31)), false},
        {"behind, its far end past the near plane", at(Vec3(0, 0, -29.5f)), true},
        {"past the draw distance", at(Vec3(0, 0, 291)), false},
        {"its near end within the draw distance", at(Vec3(0, 0, 289)), true},
        {"turned across the road: now 340 deep", at(Vec3(0, 0, -120), 90.f), true},
        {"turned across the road, far behind", at(Vec3(0, 0, -171), 90.f), false},
        {"half size, behind", at(Vec3(0, 0, -16), 0.f, 0.5f), false},
        {"half size, reaching the near plane", at(Vec3(0, 0, -14.5f), 0.f, 0.5f), true},
    };
    for (const Case& c : cases) {
        float ahead = 0.f;
        EXPECT_EQ(eng::sdl::SceneRenderer::InDepthRange(cam, c.model, lo, hi, 260.f, ahead), c.drawn) << c.name;
    }
    float ahead = 0.f;
    EXPECT_TRUE(eng::sdl::SceneRenderer::InDepthRange(cam, at(Vec3(0, 0, -500)), Vec3(0), Vec3(0), 260.f, ahead))
        << "a mesh without bounds is always drawn";
    EXPECT_FLOAT_EQ(ahead, -500.f);
}

}  // namespace

namespace {

// The world's batch: each mesh lands in world space, tinted, and a mirrored model turned back so
// that its faces keep the winding every other solid mesh culls by.
TEST(WorldBatch, MeshesLandInWorldSpaceWithTheWindingTheCameraCullsBy) {
    using eng::sdl::SceneRenderer;
    eng::Mesh tri;
    tri.positions = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    tri.normals = {Vec3(0, 0, -1), Vec3(0, 0, -1), Vec3(0, 0, -1)};
    tri.colors = {eng::Color{1, 1, 1, 1}, eng::Color{0.5f, 0.5f, 0.5f, 1}, eng::Color{1, 0, 0, 1}};
    tri.indices = {0, 1, 2, 0, 1, 7};  // the second triangle points past the vertices
    auto cam = SceneRenderer::CameraFor(Vec3(0, 0, -10), eng::Quat(1, 0, 0, 0), 60.f, 0.3f, 600.f, 16.f / 9.f);
    // The sign of a triangle's area on screen: its winding as the rasteriser sees it.
    auto screenWinding = [&](const std::vector<SceneRenderer::WorldVertex>& v, std::size_t at) {
        Vec3 a = Project(cam, Vec3(v[at].p[0], v[at].p[1], v[at].p[2]));
        Vec3 b = Project(cam, Vec3(v[at + 1].p[0], v[at + 1].p[1], v[at + 1].p[2]));
        Vec3 c = Project(cam, Vec3(v[at + 2].p[0], v[at + 2].p[1], v[at + 2].p[2]));
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.f;
    };
    std::vector<SceneRenderer::WorldVertex> plain, turned, mirrored;
    const eng::Mat4 moved = glm::translate(eng::Mat4(1.f), Vec3(3, 2, 5));
    SceneRenderer::AppendMesh(tri, moved, eng::Color{1, 0.5f, 1, 0.5f}, true, false, false, plain);
    ASSERT_EQ(plain.size(), 3u) << "the triangle with a bad index is dropped";
    EXPECT_FLOAT_EQ(plain[1].p[0], 4.f);
    EXPECT_FLOAT_EQ(plain[1].p[1], 2.f);
    EXPECT_FLOAT_EQ(plain[1].p[2], 5.f);
    EXPECT_EQ(plain[0].c[1], 128) << "the tint multiplies the vertex colour";
    EXPECT_EQ(plain[0].c[3], 128);
    EXPECT_EQ(plain[2].c[0], 255);
    EXPECT_FLOAT_EQ(plain[0].bends, 1.f);

    const eng::Mat4 mirror = glm::scale(moved, Vec3(-1, 1, 1));
    SceneRenderer::AppendMesh(tri, mirror, eng::Color{1, 1, 1, 1}, false, false, false, mirrored);
    SceneRenderer::AppendMesh(tri, mirror, eng::Color{1, 1, 1, 1}, false, true, false, turned);
    ASSERT_EQ(turned.size(), 3u);
    EXPECT_NE(screenWinding(mirrored, 0), screenWinding(plain, 0)) << "a mirror reverses the winding";
    EXPECT_EQ(screenWinding(turned, 0), screenWinding(plain, 0)) << "turned back, it culls as the others";
    EXPECT_FLOAT_EQ(turned[0].n[0], 0.f);
    EXPECT_FLOAT_EQ(turned[0].n[2], -1.f);
    EXPECT_FLOAT_EQ(turned[0].bends, 0.f);

    // An open mesh is written with both windings, so culling keeps whichever side faces the eye.
    std::vector<SceneRenderer::WorldVertex> both;
    SceneRenderer::AppendMesh(tri, moved, eng::Color{1, 1, 1, 1}, true, false, true, both);
    ASSERT_EQ(both.size(), 6u);
    EXPECT_NE(screenWinding(both, 0), screenWinding(both, 3));
    EXPECT_EQ(screenWinding(both, 0), screenWinding(plain, 0));
}

}  // namespace
