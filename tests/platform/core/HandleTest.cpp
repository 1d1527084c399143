// Object handles: they read their object until the frame it is destroyed in ends, then nullptr —
// also once the freed slot holds a newer object, and for a behaviour through its object.
#include <gtest/gtest.h>

#include "platform/core/Handle.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

class Marker : public Behaviour {};

class HandleTest : public testing_support::EngineTest {};

TEST_F(HandleTest, ReadsTheObjectUntilTheEndOfTheFrameItIsDestroyedIn) {
    SceneObject* obj = world().CreateObject("car");
    Marker* marker = obj->AddComponent<Marker>();
    Handle<SceneObject> h = obj;
    Handle<Marker> hm = marker;
    Frames(1);
    ASSERT_EQ(h.Get(), obj);
    ASSERT_EQ(hm.Get(), marker);

    world().Destroy(obj);
    EXPECT_EQ(h.Get(), obj) << "a destroy takes effect at the end of the frame";
    Frames(1);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(hm.Get(), nullptr);
    EXPECT_FALSE(h);
}

TEST_F(HandleTest, AReusedSlotDoesNotReviveAnOldHandle) {
    SceneObject* first = world().CreateObject("first");
    const ObjectId firstId = first->handleId();
    Handle<SceneObject> old = first;
    world().Destroy(first);
    Frames(1);
    // Objects made after a free take the freed slot first: the same index, a newer generation.
    SceneObject* second = world().CreateObject("second");
    ASSERT_EQ(second->handleId().index, firstId.index);
    EXPECT_NE(second->handleId().generation, firstId.generation);
    EXPECT_EQ(old.Get(), nullptr);
    Handle<SceneObject> fresh = second;
    EXPECT_EQ(fresh.Get(), second);
}

TEST_F(HandleTest, ChildrenAndSceneUnloadsEndTheirHandles) {
    SceneObject* parent = world().CreateObject("parent");
    SceneObject* child = world().CreateObject("child", parent->transform());
    SceneObject* keeper = world().CreateObject("keeper");
    world().DontDestroyOnLoad(keeper);
    Handle<SceneObject> hc = child, hk = keeper;
    world().UnloadScene();
    EXPECT_EQ(hc.Get(), nullptr);
    EXPECT_EQ(hk.Get(), keeper) << "an object that survives scene changes keeps its handles";
    Handle<SceneObject> empty;
    EXPECT_EQ(empty.Get(), nullptr);
}

}  // namespace
