// The object pool: a retired copy is hidden and shown again by the next spawn of its template,
// from the template's placement and with OnRespawn first; prewarmed copies wake only when
// shown; a timed retire from an earlier showing never ends a later one.
#include <gtest/gtest.h>

#include "platform/core/ObjectPool.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Counted : public Behaviour {
public:
    int awakes = 0, enables = 0, respawns = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnRespawn() override { ++respawns; }
};

class ObjectPoolTest : public testing_support::EngineTest {
protected:
    ObjectPool& pool() { return engine->Get<ObjectPool>(); }
    Template recipe{"Spark", [](SceneObject& root) {
                        root.transform()->localPosition = Vec3(1.f, 2.f, 3.f);
                        root.AddComponent<Counted>();
                    }};
};

TEST_F(ObjectPoolTest, ARetiredCopyIsShownAgainFromItsTemplatesPlace) {
    SceneObject* first = pool().Spawn(recipe);
    Counted* c = first->GetComponent<Counted>();
    first->transform()->localPosition = Vec3(9.f);  // it flew off
    pool().Retire(first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool().idleCount(recipe), 1);

    SceneObject* again = pool().Spawn(recipe);
    EXPECT_EQ(again, first) << "the kept copy is reused, nothing new is built";
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(again->transform()->localPosition, Vec3(1.f, 2.f, 3.f));
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->respawns, 1);
    EXPECT_EQ(c->enables, 2);

    SceneObject* placed = pool().Spawn(recipe, Vec3(0.f, 5.f, 0.f), Quat(1.f, 0.f, 0.f, 0.f));
    EXPECT_NE(placed, first) << "the only copy is in play, so a second is made";
    EXPECT_EQ(placed->transform()->position(), Vec3(0.f, 5.f, 0.f));
}

TEST_F(ObjectPoolTest, PrewarmedCopiesWakeOnlyWhenShown) {
    pool().Prewarm(recipe, 3);
    EXPECT_EQ(pool().idleCount(recipe), 3);
    SceneObject* s = pool().Spawn(recipe);
    Counted* c = s->GetComponent<Counted>();
    EXPECT_EQ(c->awakes, 1);
    EXPECT_EQ(c->enables, 1);
    EXPECT_EQ(pool().idleCount(recipe), 2);
}

TEST_F(ObjectPoolTest, ATimedRetireFromAnEarlierShowingDoesNotEndTheNextOne) {
    SceneObject* s = pool().Spawn(recipe);
    pool().Retire(s, 1.f);
    Seconds(0.5);
    pool().Retire(s);                 // ended early by something else
    ASSERT_EQ(pool().Spawn(recipe), s);  // and shown again
    Seconds(0.7);                     // past the first showing's timer
    EXPECT_TRUE(s->activeSelf());
}

TEST_F(ObjectPoolTest, CopiesGoWithTheirSceneAndOtherObjectsAreDestroyed) {
    SceneObject* s = pool().Spawn(recipe);
    pool().Retire(s);
    world().UnloadScene();
    EXPECT_EQ(pool().idleCount(recipe), 0);
    EXPECT_NE(pool().Spawn(recipe), nullptr) << "a new copy is built once the old ones are gone";

    SceneObject* plain = world().CreateObject("Plain");
    pool().Retire(plain);
    Frames(1);
    EXPECT_FALSE(world().Contains(plain));
}

}  // namespace
