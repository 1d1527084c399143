/*
 * Loads the run scenes into a real engine and checks what they build: road patches, the traffic
 * chain, the player car and the off-road warning. Each test calls Load first, which fills the gc,
 * gen and car pointers that the checks then read. From there a test either inspects the freshly
 * built scene or steps it with Frames and Seconds at a fixed 1/60 s, so timings come out the same
 * on a slow machine. Most expected values come from track_settings and run_settings, so tuning a
 * constant there moves the scene and the check together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Render.h"
#include "run/CarController.h"
#include "run/GameController.h"
#include "run/Level_Generator.h"
#include "run/Level_Runner.h"
#include "run/ManualTrail.h"
#include "run/OffLimitCheck.h"
#include "profile/comunication.h"
#include "scenes/RunSceneSettings.h"
#include "scenes/SceneList.h"
#include "scenes/TrackSettings.h"
#include "support/EngineFixture.h"

using namespace eng;
namespace ts = track_settings;

namespace {

// A run scene as the game builds it, stepped by hand.
class RunTrackTest : public testing_support::EngineTest {
protected:
    // The scene goes while the log is still captured (its controller writes a line as it goes).
    ~RunTrackTest() override { engine.reset(); }
    // Can be called repeatedly in one test; each call replaces the running scene and looks up gc,
    // gen and car afresh. The single frame runs before GameController::ins is read, and pointers
    // kept from an earlier Load must not be used after the next one.
    void Load(int sceneIndex = 3) {
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(sceneIndex);
        Frames(1);
        gc = GameController::ins;
        ASSERT_NE(gc, nullptr);
        gen = gc->trackScr;
        car = gc->carScr;
        ASSERT_NE(gen, nullptr);
        ASSERT_NE(car, nullptr);
    }
    // Direct children only, in the transform's own order. The two-minute test compares two of
    // these lists, so both the identity and the order of the objects count.
    std::vector<SceneObject*> Children(SceneObject* parent) const {
        std::vector<SceneObject*> out;
        for (Transform* t : parent->transform()->children()) out.push_back(t->object());
        return out;
    }

    // Borrowed from the loaded scene, not owned here; null until Load has run.
    GameController* gc = nullptr;
    Level_Generator* gen = nullptr;
    CarController* car = nullptr;
};

// Sums over every renderer found under root. A mesh shared by several renderers counts once for
// each of them, which matches what is drawn, and a renderer without a mesh adds nothing.
int Triangles(SceneObject* root) {
    int n = 0;
    std::vector<MeshRenderer*> renderers;
    root->GetComponentsInChildren(renderers, true);
    for (MeshRenderer* r : renderers) n += r->mesh ? r->mesh->triangleCount() : 0;
    return n;
}

}  // namespace

TEST_F(RunTrackTest, EachRunSceneOffersTwoDifferentRoadKinds) {
    for (int scene : {3, 4, 5}) {
        SCOPED_TRACE(scene);
        Load(scene);
        ASSERT_EQ(gen->pItems.size(), 2u);
        const PatchItems& a = gen->pItems[0];
        const PatchItems& b = gen->pItems[1];
        EXPECT_NE(a.tPrefab, b.tPrefab);
        EXPECT_NE(a.skyBox, b.skyBox);
        EXPECT_NE(a.skyBox->horizon, b.skyBox->horizon);
        for (const PatchItems* p : {&a, &b}) {
            EXPECT_EQ(p->tCount, ts::patchCount);
            EXPECT_FLOAT_EQ(p->tZ_Offset, ts::patchLength);
            EXPECT_GT(p->tDestroy_Offset, ts::patchLength * 0.5f) << "a patch is out of sight before it is moved";
        }
        EXPECT_FLOAT_EQ(gc->trackSpeed, gen->moveSpeed);
        EXPECT_FLOAT_EQ(gc->skidLimit, ts::skidLimit);
    }
}

// Long vehicles shut a lane for longest: how many places in the chain they hold.
static int LongVehicles(const Level_Generator& gen) {
    // Counts places, not kinds: a list of Truck, Car, Bus, Truck gives 3. The match is on the
    // exact template name, so renaming either template lowers the count.
    return static_cast<int>(std::count_if(gen.hurdlesPrefab.begin(), gen.hurdlesPrefab.end(), [](const Template* t) {
        return t->name == "Truck" || t->name == "Bus";
    }));
}

TEST_F(RunTrackTest, TheRoadQuickensFromTrackToTrackAndWithTheLevel) {
    // The first scene makes the profile live; each later one is built under it, at its level.
    struct Case {
        int scene;
        int level;
    };
    // The three level 1 rows must stay ahead of the others, because later rows compare with the
    // speed those stored in firstAtLevel1. Scene 3 uses slot 0 and scene 5 slot 2.
    const Case cases[] = {{3, 1}, {4, 1}, {5, 1}, {3, 5}, {4, 5}, {5, 5}, {3, 10}, {5, 10}, {5, 60}};
    float firstAtLevel1[3] = {};
    Load(3);
    ASSERT_NE(comunication::InfoControl, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " level " << c.level);
        comunication::InfoControl->playerLevel = c.level;
        Load(c.scene);
        const auto& row = scenes::run_settings::RunScene(c.scene);
        EXPECT_FLOAT_EQ(gen->moveSpeed, scenes::run_settings::TrackSpeed(row, c.level));
        EXPECT_FLOAT_EQ(gc->trackSpeed, gen->moveSpeed) << "the run's normal speed is the scene's";
        EXPECT_LE(gen->moveSpeed, scenes::run_settings::kTopMoveSpeed);
        if (c.level == 1) {
            firstAtLevel1[c.scene - 3] = gen->moveSpeed;
        } else {
            EXPECT_GT(gen->moveSpeed, firstAtLevel1[c.scene - 3]) << "a higher level drives faster";
        }
        if (c.level == 60) {
            EXPECT_FLOAT_EQ(gen->moveSpeed, scenes::run_settings::kTopMoveSpeed) << "the pace stops at the top speed";
        }
    }
    // The checks in the loop take their expected speed from TrackSpeed itself; this one ties the
    // first track at level 1 to a fixed constant.
    EXPECT_FLOAT_EQ(firstAtLevel1[0], ts::moveSpeed) << "a first run keeps the road's normal speed";
    EXPECT_LT(firstAtLevel1[0], firstAtLevel1[1]);
    EXPECT_LT(firstAtLevel1[1], firstAtLevel1[2]);
}

TEST_F(RunTrackTest, LaterTracksDealMoreLongVehicles) {
    // Starts below any possible count, so the first track passes even with no long vehicles. After
    // that the count must rise strictly: 0, 1, 2 passes, while 1, 1, 2 fails at the second track.
    int previous = -1;
    for (int scene : {3, 4, 5}) {
        SCOPED_TRACE(scene);
        Load(scene);
        // Every kind still comes up on every track.
        std::set<std::string> kinds;
        // The set folds repeated names, so a template dealt several times still counts as one
        // kind.
        for (const Template* t : gen->hurdlesPrefab) kinds.insert(t->name);
        EXPECT_EQ(kinds.size(), static_cast<std::size_t>(content::kTrafficKinds));
        EXPECT_GT(LongVehicles(*gen), previous);
        previous = LongVehicles(*gen);
    }
}

TEST_F(RunTrackTest, TrafficTemplatesCarryTheirTriggersInOrder) {
    Load();
    ASSERT_GE(gen->hurdlesPrefab.size(), 6u);
    for (const Template* t : gen->hurdlesPrefab) {
        SCOPED_TRACE(t->name);
        SceneObject* traffic = world().Instantiate(*t);
        ASSERT_NE(traffic->GetComponent<Level_Runner>(), nullptr);
        // Its own z axis points back down the road, so its negative speed carries it to -z.
        EXPECT_LT(traffic->transform()->forward().z, -0.99f);
        // The child order is a contract: 0 and 1 are the pass triggers, 2 is the hurdle trigger
        // and 3 the visible body. The starting-gap test below relies on it when it measures child
        // 2.
        for (int i = 0; i < 3; ++i) {
            SceneObject* c = traffic->child(i);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->tag, i < 2 ? "hPass" : "hurdle");
            auto* col = c->GetComponent<Collider>();
            ASSERT_NE(col, nullptr);
            EXPECT_TRUE(col->isTrigger);
        }
        // The pass triggers lie either side of the car.
        EXPECT_LT(traffic->child(0)->transform()->localPosition.x * traffic->child(1)->transform()->localPosition.x,
                  0.f);
        // The body faces forward again: it reads as traffic driving the same way.
        SceneObject* body = traffic->child(3);
        ASSERT_NE(body, nullptr);
        // The root points down -z, so the body needs a half turn of its own to face +z. The 0.99
        // bound allows about 8 degrees of error.
        EXPECT_GT(body->transform()->forward().z, 0.99f);
    }
}

TEST_F(RunTrackTest, ThePlayerCarGetsItsLimitsTrailsAndWarningTimer) {
    Load();
    EXPECT_EQ(car->horizontalClamp, ts::horizontalClamp);
    // x holds the right-hand limit and y the left, so x is the larger; the steering test expects
    // the car to stop at x.
    EXPECT_GT(car->horizontalClamp.x, car->horizontalClamp.y);
    EXPECT_FLOAT_EQ(car->accSpeed, ts::accSpeed);
    EXPECT_FLOAT_EQ(car->angleClamp, ts::angleClamp);
    EXPECT_EQ(car->object()->tag, "Player");
    ASSERT_NE(car->offLimit_Popup, nullptr);
    EXPECT_TRUE(car->offLimit_Popup->transform()->IsChildOf(gc->gamePlay_Panel->transform()))
        << "the fail screen hides the gameplay panel and with it the warning";
    auto* check = car->offLimit_Popup->GetComponent<OffLimitCheck>();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->carSrc, car);
    ASSERT_NE(check->img, nullptr);
    EXPECT_EQ(check->img->type, ImageType::Filled);
    auto* trail = car->object()->GetComponentInChildren<ManualTrail>();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->trailResolution, ts::trailResolution);
}

TEST_F(RunTrackTest, TwoMinutesOfRunKeepTheSameChainsMovingTowardTheCar) {
    Load();
    Seconds(5.0);
    const auto patches = Children(gen->patchesParent);
    const auto cars = Children(gen->hurdlesParent);
    // The parent holds one patch more than patchCount, and the traffic chain likewise one car more
    // than its template list.
    ASSERT_EQ(patches.size(), static_cast<std::size_t>(ts::patchCount + 1));
    ASSERT_EQ(cars.size(), gen->hurdlesPrefab.size() + 1);
    // Taken after five seconds of running, so objects made while the scene starts are already
    // counted. An equal total at the end shows that two minutes of recycling left nothing behind.
    const std::size_t objects = world().objects().size();
    std::set<SceneObject*> recycled;
    std::vector<float> prev;
    for (SceneObject* c : cars) prev.push_back(c->transform()->position().z);
    // Keep the run going: without its body the car makes no contact (no pick-up wins the run,
    // no hit fails it, nothing is spawned), and centred it never goes off the road.
    car->object()->GetComponent<Collider>()->SetEnabled(false);
    // 120 * 60 frames of 1/60 s make two minutes. The car is centred again before each frame, and
    // the chains are sampled every 30th frame, which gives 240 samples.
    for (int f = 0; f < 120 * 60; ++f) {
        car->transform()->localPosition.x = 0.f;
        Frames(1);
        if (f % 30) continue;
        // A failed run sets the time scale to 0 and would freeze both chains, so the loop stops
        // here rather than sampling a still road.
        ASSERT_FLOAT_EQ(Time::timeScale, 1.f);
        std::vector<float> z;
        for (SceneObject* p : patches) z.push_back(p->transform()->position().z);
        // A patch that has been moved to the far end keeps its place in the child list, so list
        // order stops matching road order. Sorted by z, neighbours must lie one patch length
        // apart, with no gap or overlap.
        std::sort(z.begin(), z.end());
        for (std::size_t i = 1; i < z.size(); ++i) ASSERT_NEAR(z[i] - z[i - 1], ts::patchLength, 1e-2f);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float cz = cars[i]->transform()->position().z;
            // Traffic drives toward -z, so a larger z than half a second ago means the car was
            // sent back to the far end: from 4 to 90 counts, from 4 to 1 does not. The set keeps
            // each car once however often it comes round.
            if (cz > prev[i]) recycled.insert(cars[i]);
            prev[i] = cz;
        }
    }
    EXPECT_EQ(recycled.size(), cars.size()) << "every traffic car came round again";
    EXPECT_EQ(Children(gen->patchesParent), patches);
    EXPECT_EQ(Children(gen->hurdlesParent), cars);
    EXPECT_EQ(world().objects().size(), objects);
}

TEST_F(RunTrackTest, NoTrafficCarStartsOnTopOfThePlayerCar) {
    Load();
    Seconds(1.0);
    const auto* body = car->object()->GetComponent<Collider>();
    ASSERT_NE(body, nullptr);
    // The collider's front face along z: with the car at 0, a centre of 0.5 and a length of 4, it
    // lies at 2.5.
    const float carFront = car->transform()->position().z + body->center.z + body->size.z * 0.5f;
    // The densest traffic the levels reach, built again from scratch.
    gen->CreateHurdle(false);
    Frames(1);
    gen->hurdleZ_Offset = 20.f + 1.f;  // level 1 takes one off
    gen->CreateHurdle(true);
    for (SceneObject* c : Children(gen->hurdlesParent)) {
        const float halfLength = c->child(2)->GetComponent<Collider>()->size.z * 0.5f;
        // Compares the vehicle's near face with the car's front. A vehicle at 40 with a 12 long
        // trigger has its near face at 34, which clears a front of 2.5 plus the 10 units of
        // margin.
        EXPECT_GT(c->transform()->position().z - halfLength, carFront + 10.f) << c->name;
    }
}

TEST_F(RunTrackTest, HoldingRightStopsAtTheClampShowsTheWarningAndFailsAfterFiveSeconds) {
    Load();
    Seconds(3.0);  // past the target panel
    // The button is not released in this test, so the car keeps steering right through both waits
    // below.
    gc->Btn_Turn_Down(1);
    Seconds(2.0);
    EXPECT_FLOAT_EQ(car->transform()->localPosition.x, ts::horizontalClamp.x);
    EXPECT_FALSE(car->isInLimit);
    EXPECT_TRUE(car->offLimit_Popup->activeInHierarchy());
    EXPECT_FALSE(gc->failed_Panel->activeSelf());
    gc->curruntArmour = 100.f;  // traffic may not end this run
    // Together the waits bracket the failure: not yet 2 seconds after the press, but done by 6.5.
    // Seconds counts frames of unscaled time, so it still finishes once the time scale drops to 0.
    Seconds(4.5);
    EXPECT_TRUE(gc->failed_Panel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.f);
    EXPECT_FALSE(car->offLimit_Popup->activeInHierarchy());
}

TEST_F(RunTrackTest, TheVisibleRoadAndTrafficStayWithinTheTriangleBudget) {
    Load();
    Seconds(2.0);
    const int road = Triangles(gen->patchesParent);
    int traffic = 0;
    for (const Template* t : gen->hurdlesPrefab) traffic = std::max(traffic, Triangles(world().Instantiate(*t)));
    // Assumes the whole chain is made of the heaviest vehicle, one more than the list holds, as
    // the scene builds it. With 8 templates and a heaviest of 1,200 triangles that is 9 * 1,200 =
    // 10,800.
    const int worstTraffic = traffic * static_cast<int>(gen->hurdlesPrefab.size() + 1);
    const int player = Triangles(car->object());
    EXPECT_LT(road + worstTraffic + player, 30000) << "road " << road << ", traffic " << worstTraffic << ", car "
                                                   << player;
}
