/*
 * Checks how the track generator picks a road kind, builds chains of road patches and traffic
 * cars, moves them along the road and deals them back to the far end. With MakeGenerator() a test
 * calls the build methods itself; with MakeGenerator(true) the timed start builds everything while
 * Seconds runs. Each piece carries a Level_Runner that moves it, reading its settings from the
 * generator. Object order in Patches and Hurdles does not follow the road once recycling starts,
 * so position checks sort or compare z values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/Time.h"
#include "run/TrackFixture.h"

using namespace eng;
using track_test::TrackTest;

namespace {

// Recycling changes which patch is in front while the object list keeps its order, so neighbours
// on the road can only be compared after sorting.
std::vector<float> SortedZ(const std::vector<SceneObject*>& pieces) {
    std::vector<float> z;
    for (SceneObject* p : pieces) z.push_back(p->transform()->position().z);
    std::sort(z.begin(), z.end());
    return z;
}

}  // namespace

// --- Choosing the road ---------------------------------------------------------------------

TEST_F(TrackTest, LevelOneAlwaysDrivesRoadKindZeroUnderItsSky) {
    MakeGenerator();
    // The chain holds the count plus one, so -1 comes to zero patches. The skybox alone then tells
    // which kind was chosen.
    gen->pItems[0].tCount = gen->pItems[1].tCount = -1;  // choose only, build nothing
    for (int i = 0; i < 200; ++i) {
        // A new seed on each pass varies the draw, which shows that level one's choice does not
        // depend on luck.
        Random::Seed(static_cast<std::uint64_t>(i));
        gen->CreatePatches(true);
        ASSERT_EQ(RenderSettings::GetSkybox(), &skies[0]) << "seed " << i;
    }
    EXPECT_TRUE(Patches().empty()) << "a negative count builds no patch";
}

TEST_F(TrackTest, LaterLevelsDealEachRoadKindHalfTheTime) {
    MakeGenerator();
    gen->pItems[0].tCount = gen->pItems[1].tCount = -1;
    profile->playerLevel = 7;
    Random::Seed(99);
    int kind1 = 0;
    constexpr int kDraws = 4000;
    for (int i = 0; i < kDraws; ++i) {
        gen->CreatePatches(true);
        if (RenderSettings::GetSkybox() == &skies[1]) ++kind1;
    }
    // Over 4000 even draws the share typically strays by about 0.008, so 0.03 is a wide margin,
    // and the fixed seed makes the result repeatable.
    EXPECT_NEAR(static_cast<double>(kind1) / kDraws, 0.5, 0.03);
    EXPECT_GT(kind1, 0);
    EXPECT_LT(kind1, kDraws);
}

// --- Building the chains -------------------------------------------------------------------

TEST_F(TrackTest, RoadChainHoldsCountPlusOnePatchesOneSpacingApart) {
    MakeGenerator();
    gen->CreatePatches(true);
    auto patches = Patches();
    // A count of 3 gives four patches, at z 0, 10, 20 and 30.
    ASSERT_EQ(patches.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(patches[i]->transform()->localPosition, Vec3(0.f, 0.f, 10.f * i));
        auto* r = patches[i]->GetComponent<Level_Runner>();
        EXPECT_EQ(r->lvlGen, gen);
        EXPECT_FALSE(r->isHudle);
        EXPECT_TRUE(patches[i]->activeSelf());
        EXPECT_EQ(patches[i]->name, "Patch0");
    }
}

TEST_F(TrackTest, TrafficChainHoldsOneMoreCarThanTemplates) {
    MakeGenerator();
    gen->CreateHurdle(true);
    auto hurdles = Hurdles();
    ASSERT_EQ(hurdles.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = hurdles[i]->transform()->localPosition;
        EXPECT_GE(p.x, -5.f);
        EXPECT_LE(p.x, 5.f);
        // The first car stands at 0 and the others at 59, 118 and 177: the level one spacing times
        // the index.
        EXPECT_FLOAT_EQ(p.z, 59.f * i);
        auto* r = hurdles[i]->GetComponent<Level_Runner>();
        EXPECT_EQ(r->lvlGen, gen);
        EXPECT_TRUE(r->isHudle);
    }
}

TEST_F(TrackTest, EachTrafficCarDrawsItsTemplateBeforeItsLateralPlace) {
    MakeGenerator();
    Random::Seed(7);
    gen->CreateHurdle(true);
    // Seeding again with the same number replays the generator's draws. They must be taken in the
    // same order, template first and then x, or every later value would differ.
    Random::Seed(7);
    for (SceneObject* h : Hurdles()) {
        int index = Random::Range(0, 3);
        float x = Random::Range(-5.f, 5.f);
        EXPECT_EQ(h->name, "Car" + std::to_string(index));
        EXPECT_FLOAT_EQ(h->transform()->localPosition.x, x);
    }
}

TEST_F(TrackTest, TrafficSpacingFollowsThePlayerLevel) {
    struct Case {
        int level;
        float spacing;
    };
    // Up to level 40 the spacing is 60 minus the level, so 59 at level 1 and 20 at level 40. From
    // level 41 it is a flat 50.
    for (Case c : {Case{1, 59.f}, Case{2, 58.f}, Case{40, 20.f}, Case{41, 50.f}, Case{120, 50.f}}) {
        SCOPED_TRACE(c.level);
        // Each case needs a fresh generator, because a build changes hurdleZ_Offset itself.
        MakeGenerator();
        profile->playerLevel = c.level;
        gen->CreateHurdle(true);
        EXPECT_FLOAT_EQ(gen->hurdleZ_Offset, c.spacing);
        EXPECT_FLOAT_EQ(Hurdles()[1]->transform()->localPosition.z, c.spacing);
    }
}

TEST_F(TrackTest, ASecondTrafficBuildSubtractsTheLevelAgain) {
    MakeGenerator();
    profile->playerLevel = 5;
    gen->CreateHurdle(true);
    gen->CreateHurdle(true);
    // 60 - 5 = 55 after the first build and 55 - 5 = 50 after the second. The first chain stays in
    // place, hence eight cars.
    EXPECT_FLOAT_EQ(gen->hurdleZ_Offset, 50.f);
    EXPECT_EQ(Hurdles().size(), 8u);
}

// --- Timed building and teardown -----------------------------------------------------------

TEST_F(TrackTest, RoadComesAfterPointEightSecondsAndTrafficAfterItsDrawnWait) {
    MakeGenerator(true);
    // The checks at 0.75 s and 0.85 s bracket the 0.8 s wait for the road.
    Seconds(0.75);
    EXPECT_TRUE(Patches().empty());
    Seconds(0.1);
    EXPECT_EQ(Patches().size(), 4u);
    EXPECT_TRUE(Hurdles().empty());  // hWait is at least 1 s
    // This brings the clock to 2.05 s, by which time the drawn traffic wait must be over.
    Seconds(1.2);
    EXPECT_EQ(Hurdles().size(), 4u);
}

TEST_F(TrackTest, NothingIsBuiltWhileTimeStandsStill) {
    MakeGenerator(true);
    // The build waits run on scaled time, so three seconds at scale 0 bring them no closer, and
    // 2.1 s are still needed afterwards.
    Time::timeScale = 0.f;
    Seconds(3.0);
    EXPECT_TRUE(Patches().empty());
    EXPECT_TRUE(Hurdles().empty());
    Time::timeScale = 1.f;
    Seconds(2.1);
    EXPECT_EQ(Patches().size(), 4u);
    EXPECT_EQ(Hurdles().size(), 4u);

    // Frozen again: nothing moves and nothing is recycled.
    Time::timeScale = 0.f;
    std::vector<Vec3> before;
    for (SceneObject* p : Patches()) before.push_back(p->transform()->position());
    for (SceneObject* h : Hurdles()) before.push_back(h->transform()->position());
    Seconds(2.0);
    std::size_t i = 0;
    // The index runs on through both loops, so patches and cars must be visited in the order they
    // were saved.
    for (SceneObject* p : Patches()) EXPECT_EQ(p->transform()->position(), before[i++]);
    for (SceneObject* h : Hurdles()) EXPECT_EQ(h->transform()->position(), before[i++]);
    // The time scale is global and not part of this generator, so it is put back at the end.
    Time::timeScale = 1.f;
}

TEST_F(TrackTest, DeactivatingTheGeneratorRemovesEveryPatchAndCar) {
    MakeGenerator(true);
    Seconds(2.5);
    ASSERT_FALSE(Patches().empty());
    ASSERT_FALSE(Hurdles().empty());
    genObj->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Patches().empty());
    EXPECT_TRUE(Hurdles().empty());
}

// --- Moving and recycling ------------------------------------------------------------------

TEST_F(TrackTest, PatchesStayExactlyOneSpacingApartOverThousandsOfFrames) {
    MakeGenerator(true);
    // At 37 units a second a patch moves about 0.617 a frame, which does not divide 10 evenly.
    // Patches therefore cross the recycling bound by varying amounts, and any error in placing
    // them would build up.
    gen->moveSpeed = 37.f;
    Seconds(1.0);
    const auto pieces = Patches();
    ASSERT_EQ(pieces.size(), 4u);
    int recycled = 0;
    float lastFront = 0.f;
    for (int f = 0; f < 5000; ++f) {
        Frames(1);
        auto z = SortedZ(Patches());
        ASSERT_EQ(z.size(), 4u);
        for (std::size_t i = 1; i < z.size(); ++i) ASSERT_NEAR(z[i] - z[i - 1], 10.f, 1e-3f) << "frame " << f;
        // A patch is recycled only after it has crossed -15, so it may lie up to one frame's
        // travel beyond that.
        EXPECT_GE(z.front(), -15.f - 37.f / 60.f - 1e-3f);
        // Patches only move towards smaller z, so the front of the chain can jump up only when the
        // patch that was there has been recycled.
        if (z.front() > lastFront) ++recycled;
        lastFront = z.front();
    }
    // That distance is about 3080 units, or some 308 recycled patches, so 250 leaves room for the
    // start.
    EXPECT_GT(recycled, 250);  // 37 units/s for 83 s over 10-unit patches
    EXPECT_EQ(Patches(), pieces) << "the same objects throughout";
}

TEST_F(TrackTest, TrafficIsRecycledToTheFarEndWithoutCreatingOrDestroyingAnything) {
    MakeGenerator(true);
    Seconds(2.5);
    const auto cars = Hurdles();
    ASSERT_EQ(cars.size(), 4u);
    // The total object count is kept, so any hidden creation or removal during recycling would
    // show at the end.
    const std::size_t objects = world().objects().size();
    std::set<SceneObject*> seenRecycled;
    std::vector<float> prevZ;
    for (SceneObject* c : cars) prevZ.push_back(c->transform()->position().z);
    for (int f = 0; f < 3000; ++f) {
        Frames(1);
        float far = -1e9f;
        for (SceneObject* c : cars) far = std::max(far, c->transform()->position().z);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const float z = cars[i]->transform()->position().z;
            // One frame at 24 units a second is 0.4, so a car may be seen down to -10.4 before it
            // is dealt back.
            ASSERT_GE(z, -10.f - 24.f / 60.f - 1e-3f);
            // Cars drive towards smaller z, so a larger value than last frame can only mean a
            // recycled car.
            if (z > prevZ[i]) {
                seenRecycled.insert(cars[i]);
                EXPECT_FLOAT_EQ(z, far) << "a recycled car becomes the far end";
            }
            prevZ[i] = z;
        }
    }
    EXPECT_EQ(seenRecycled.size(), 4u);
    EXPECT_EQ(Hurdles(), cars);
    EXPECT_EQ(world().objects().size(), objects);
}

TEST_F(TrackTest, AHitCarComesBackWithAllThreeTriggers) {
    MakeGenerator(true);
    Seconds(2.5);
    SceneObject* car = Hurdles()[0];
    auto* r = car->GetComponent<Level_Runner>();
    // These are the arguments for a hit: false hides both pass triggers and 1 hides the hurdle
    // trigger.
    r->UpdateColliders(false, 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(car->child(i)->activeSelf());
    EXPECT_EQ(r->hurdlePass1, car->child(0));
    EXPECT_EQ(r->hurdlePass2, car->child(1));
    EXPECT_EQ(r->hurdle, car->child(2));

    float z = car->transform()->position().z;
    int frames = 0;
    // Runs until z goes up, the sign of recycling. The frame limit turns a car that never comes
    // back into a failure instead of an endless loop.
    while (car->transform()->position().z <= z && frames < 2000) {
        z = car->transform()->position().z;
        // The triggers must stay hidden all the way to the recycling, not come back partway down
        // the road.
        for (int i = 0; i < 3; ++i) ASSERT_FALSE(car->child(i)->activeSelf());
        Frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 2000) << "never recycled";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(car->child(i)->activeSelf());
}

TEST_F(TrackTest, TriggerSwitchesFollowTheirArguments) {
    MakeGenerator(true);
    Seconds(2.5);
    SceneObject* car = Hurdles()[1];
    auto* r = car->GetComponent<Level_Runner>();
    // The first argument switches the two pass triggers together; 0 as the second leaves the
    // hurdle trigger showing.
    r->UpdateColliders(false, 0);
    EXPECT_FALSE(car->child(0)->activeSelf());
    EXPECT_FALSE(car->child(1)->activeSelf());
    EXPECT_TRUE(car->child(2)->activeSelf());
    r->UpdateColliders(true, 1);
    EXPECT_TRUE(car->child(0)->activeSelf());
    EXPECT_FALSE(car->child(2)->activeSelf());
}

TEST_F(TrackTest, AMidRunSpeedChangeReachesEveryPieceAtItsNextMove) {
    MakeGenerator(true);
    Seconds(2.5);
    // Keep the pieces far from their recycling bounds for this frame.
    gen->patchDestroy_Offset = 1e6f;
    gen->hurdleDestroy_Offset = 1e6f;
    std::vector<float> before;
    const auto pieces = [&] {
        auto all = Patches();
        for (SceneObject* h : Hurdles()) all.push_back(h);
        return all;
    }();
    // Stored in the same order as pieces, so the index matches in the loop below.
    for (SceneObject* p : pieces) before.push_back(p->transform()->position().z);
    gen->moveSpeed = 6.f;
    Frames(1);
    const float dt = 1.f / 60.f;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        auto* r = pieces[i]->GetComponent<Level_Runner>();
        const float moved = before[i] - pieces[i]->transform()->position().z;
        if (!r->isHudle) {
            EXPECT_NEAR(moved, 6.f * dt, 1e-4f);
        } else {
            // Road patches move at exactly moveSpeed, here 0.1 in a frame, while each car uses its
            // own spOffset: a negative whole number, from the new speed of 6 up to 10.
            EXPECT_NEAR(moved, -r->spOffset * dt, 1e-4f);
            EXPECT_GE(-r->spOffset, 6.f);
            EXPECT_LE(-r->spOffset, 10.f);
            EXPECT_EQ(-r->spOffset, std::floor(-r->spOffset));
        }
    }
}

TEST_F(TrackTest, ADirectionChangeReachesOnlyPiecesThatHaveNotMovedYet) {
    MakeGenerator(true);
    // The road was built at 0.8 s, so its patches have already moved and have their direction set.
    // The second chain, built after the change, is the first to take the new one.
    Seconds(0.9);
    SceneObject* old = Patches()[0];
    gen->moveDirection = Vec3(1.f, 0.f, 0.f);
    gen->CreatePatches(true);
    Frames(1);
    SceneObject* fresh = Patches().back();
    EXPECT_EQ(old->GetComponent<Level_Runner>()->dir, Vec3(0.f, 0.f, -1.f));
    EXPECT_EQ(fresh->GetComponent<Level_Runner>()->dir, Vec3(1.f, 0.f, 0.f));
}

// --- Data the scene got wrong --------------------------------------------------------------

TEST_F(TrackTest, NoTrafficTemplatesBuildsNoTrafficAndSaysSo) {
    MakeGenerator();
    // With no templates, one more car than templates would still be one, so the empty list has to
    // be caught before the chain is built.
    gen->hurdlesPrefab.clear();
    gen->CreateHurdle(true);
    EXPECT_TRUE(Hurdles().empty());
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(TrackTest, ASingleRoadKindIsUsedWhenTheSecondIsDealtAndSaysSo) {
    MakeGenerator();
    gen->pItems.resize(1);
    // From level 2 or later the kind is drawn, so kind 1 comes up for about half of the 40 builds
    // and has to fall back to kind 0.
    profile->playerLevel = 3;
    int errors = 0;
    for (int i = 0; i < 40; ++i) {
        gen->CreatePatches(true);
        EXPECT_EQ(RenderSettings::GetSkybox(), &skies[0]);
        // The log is not cleared in the loop, so each reading is the running total and the last
        // one covers all 40 builds.
        errors = log.CountLevel(LogLevel::Error);
    }
    EXPECT_GT(errors, 0) << "one line each time kind 1 was dealt";
    EXPECT_LT(errors, 40);
    // Each build adds its four patches whether or not it fell back: 40 x 4 = 160.
    EXPECT_EQ(Patches().size(), 160u);
}
