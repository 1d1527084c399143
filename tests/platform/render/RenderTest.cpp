/*
 * Checks the scene side of rendering without looking at drawn pixels: which camera is live, which
 * renderers are listed, how line points and mesh bounds are kept, and how far the world bends.
 * Components enter and leave these lookups as they or their objects are shown, hidden or
 * destroyed, so the tests toggle that state and ask RenderSettings again. The bend formula and the
 * mesh bounds are plain calculations and are tested without an engine.
 */
#include <gtest/gtest.h>

#include "platform/render/Render.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class RenderTest : public testing_support::EngineTest {
protected:
    // The camera is enabled as it is added, so the order of calls to this helper is also the order
    // that decides ties.
    VirtualCamera* Camera(const char* name, int priority) {
        auto* c = world().CreateObject(name)->AddComponent<VirtualCamera>();
        c->priority = priority;
        return c;
    }
};

TEST_F(RenderTest, TheShownCameraWithTheHighestPriorityIsLiveAndTiesGoToTheLastEnabled) {
    EXPECT_EQ(RenderSettings::LiveCamera(world()), nullptr);
    VirtualCamera* a = Camera("a", 10);
    VirtualCamera* b = Camera("b", 10);
    VirtualCamera* low = Camera("low", 5);
    // Both a and b have priority 10, and b was enabled later.
    EXPECT_EQ(RenderSettings::LiveCamera(world()), b);
    // Showing a again makes it the latest of the tie.
    a->object()->SetActive(false);
    EXPECT_EQ(RenderSettings::LiveCamera(world()), b);
    a->object()->SetActive(true);
    EXPECT_EQ(RenderSettings::LiveCamera(world()), a);
    // One camera is switched off by its component and the other by its object. Either way it stops
    // being a candidate, which leaves low despite its priority of 5.
    a->SetEnabled(false);
    b->object()->SetActive(false);
    EXPECT_EQ(RenderSettings::LiveCamera(world()), low);
    low->priority = 20;
    b->object()->SetActive(true);
    EXPECT_EQ(RenderSettings::LiveCamera(world()), low);  // priority beats recency
    world().Destroy(low->object());
    // The lookup is checked after a frame has run, giving the destruction time to take effect. By
    // then b is the only shown camera, since a is still disabled.
    Frames(1);
    EXPECT_EQ(RenderSettings::LiveCamera(world()), b);
}

TEST_F(RenderTest, LineRendererKeepsItsPointsAcrossResizesAndIgnoresOutOfRangeIndices) {
    SceneObject* o = world().CreateObject("trail");
    // The offset of 10 along x tells local points from world points in the checks further down.
    o->transform()->localPosition = Vec3(10.f, 0.f, 0.f);
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    for (int i = 0; i < 3; ++i) line->SetPosition(i, Vec3(0.f, 0.f, static_cast<float>(i)));
    // With three points the valid indices are 0 to 2. Writes to 3 and -1 are dropped and do not
    // grow the line.
    line->SetPosition(3, Vec3(9.f));
    line->SetPosition(-1, Vec3(9.f));
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vec3(0.f, 0.f, 2.f));
    // Reading outside the range gives the zero vector.
    EXPECT_EQ(line->GetPosition(7), Vec3(0.f));
    // Growing keeps the existing points and fills the new ones with zero.
    line->SetPositionCount(5);
    EXPECT_EQ(line->GetPosition(1), Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(line->GetPosition(4), Vec3(0.f));
    line->SetPositionCount(2);
    EXPECT_EQ(line->positionCount(), 2);
    // A negative count is treated as zero.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->positionCount(), 0);

    line->SetPositionCount(1);
    line->SetPosition(0, Vec3(0.f, 0.f, 1.f));
    // Points count as world positions by default, so the object's offset is not applied. Once
    // useWorldSpace is off, the same point gains it: 0 + 10 = 10 along x.
    EXPECT_EQ(line->GetWorldPosition(0), Vec3(0.f, 0.f, 1.f));
    line->useWorldSpace = false;
    EXPECT_EQ(line->GetWorldPosition(0), Vec3(10.f, 0.f, 1.f));
    ASSERT_EQ(engine->Get<RenderSettings>().lineRenderers().size(), 1u);
    o->SetActive(false);
    EXPECT_TRUE(engine->Get<RenderSettings>().lineRenderers().empty());
}

TEST(CurvedWorldTest, BendIsZeroUpToTheCameraAndGrowsWithDistanceAhead) {
    const struct {
        float h, v, start;
    } kBends[] = {{2.f, -1.5f, 0.f}, {-2.f, 0.f, 0.f}, {0.7f, -0.3f, 20.f}, {-1.1f, -1.5f, 5.f}};
    for (const auto& b : kBends) {
        SCOPED_TRACE(b.h);
        EXPECT_EQ(CurvedWorld::Offset(b.h, b.v, b.start, 0.f), Vec3(0.f));
        EXPECT_EQ(CurvedWorld::Offset(b.h, b.v, b.start, -30.f), Vec3(0.f));
        EXPECT_EQ(CurvedWorld::Offset(b.h, b.v, b.start, b.start), Vec3(0.f));
        float lastX = 0.f, lastY = 0.f;
        // Walks ahead in steps of 7 from just past the start. The size of the offset may stay
        // level but must not shrink from one step to the next.
        for (float d = b.start + 1.f; d <= 600.f; d += 7.f) {
            Vec3 o = CurvedWorld::Offset(b.h, b.v, b.start, d);
            EXPECT_EQ(o.z, 0.f);
            EXPECT_GE(std::abs(o.x), lastX);
            EXPECT_GE(std::abs(o.y), lastY);
            // Sideways with the horizontal size's sign; never up.
            EXPECT_GE(o.x * b.h, 0.f);
            // This must hold for a vertical size of zero as well, where y may not rise above 0.
            EXPECT_LE(o.y, 0.f);
            lastX = std::abs(o.x);
            lastY = std::abs(o.y);
        }
    }
    // The road visibly leaves the camera's line at the bend sizes a run swings through.
    Vec3 far = CurvedWorld::Offset(2.f, -1.5f, 0.f, 300.f);
    EXPECT_GT(far.x, 10.f);
    EXPECT_LT(far.y, -10.f);
    EXPECT_LT(CurvedWorld::Offset(2.f, -1.5f, 0.f, 10.f).x, 0.1f);  // and not near the car
}

TEST_F(RenderTest, TheSkyAndTheBendAreSceneWideLookups) {
    SkyMaterial sky;
    RenderSettings::SetSkybox(&sky);
    EXPECT_EQ(RenderSettings::GetSkybox(), &sky);
    auto* bend = world().CreateObject("bend")->AddComponent<CurvedWorldController>();
    bend->horizontalBendSize = 1.f;
    EXPECT_EQ(RenderSettings::Bend(world()), bend);
    // Only the horizontal size was set, so the controller's other two values must act as zero.
    EXPECT_EQ(bend->BendOffset(100.f), CurvedWorld::Offset(1.f, 0.f, 0.f, 100.f));
    bend->object()->SetActive(false);
    EXPECT_EQ(RenderSettings::Bend(world()), nullptr);
}

TEST_F(RenderTest, TheRendererFindsExactlyTheShownMeshRenderersInTheOrderTheyWereShown) {
    auto* a = world().CreateObject("a")->AddComponent<MeshRenderer>();
    auto* b = world().CreateObject("b")->AddComponent<MeshRenderer>();
    SceneObject* parent = world().CreateObject("parent");
    auto* c = world().CreateObject("c", parent->transform())->AddComponent<MeshRenderer>();
    // This is a reference to the live list, so the later checks see each change without fetching
    // it again.
    const auto& list = engine->Get<RenderSettings>().meshRenderers();
    EXPECT_EQ(list, (std::vector<MeshRenderer*>{a, b, c}));
    parent->SetActive(false);  // hiding a parent hides what it holds
    // Disabling a and enabling it again moves it behind b. The parent is shown after that, so c
    // comes last and the order becomes b, a, c.
    a->SetEnabled(false);
    EXPECT_EQ(list, (std::vector<MeshRenderer*>{b}));
    a->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(list, (std::vector<MeshRenderer*>{b, a, c}));
    world().Destroy(b->object());
    Frames(1);
    EXPECT_EQ(list, (std::vector<MeshRenderer*>{a, c}));
}

TEST(MeshTest, BoundsEncloseEveryPositionAndBumpTheVersion) {
    Mesh m;
    // A mesh without positions gets zero bounds, not the extreme start values a minimum search
    // might leave behind.
    m.RecomputeBounds();
    EXPECT_EQ(m.boundsMin, Vec3(0.f));
    m.positions = {Vec3(1.f, -2.f, 3.f), Vec3(-4.f, 5.f, 0.f), Vec3(2.f, 0.f, -6.f)};
    // Read after the positions are assigned, so the increase checked below can only come from
    // RecomputeBounds.
    std::uint64_t before = m.version;
    m.RecomputeBounds();
    // Each axis is taken separately, so the corner need not be a real position: here x comes from
    // the second point, y from the first and z from the third.
    EXPECT_EQ(m.boundsMin, Vec3(-4.f, -2.f, -6.f));
    EXPECT_EQ(m.boundsMax, Vec3(2.f, 5.f, 3.f));
    EXPECT_GT(m.version, before);
}

}  // namespace
