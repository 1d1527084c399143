#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Records what a trigger's object hears, with the step it heard it in.
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    bool sawFixedStep = true;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        sawFixedStep = sawFixedStep && Time::inFixedStep;
        heard.push_back("enter " + other.object()->tag);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override {
        sawFixedStep = sawFixedStep && Time::inFixedStep;
        heard.push_back("exit " + other.object()->tag);
    }
};

class TriggerTest : public testing_support::EngineTest {
protected:
    SceneObject* Box(const char* name, const char* tag, Vec3 at, bool trigger, Vec3 size = Vec3(1.f)) {
        SceneObject* o = world().CreateObject(name);
        o->tag = tag;
        o->transform()->localPosition = at;
        auto* c = o->AddComponent<Collider>();
        c->isTrigger = trigger;
        c->size = size;
        return o;
    }
    // One fixed step (a frame of exactly one step length).
    void Step() { engine->Frame(Time::fixedDeltaTime); }
};

TEST_F(TriggerTest, EnterAndExitArriveOncePerOverlapWithTheBodysTagInsideTheFixedStep) {
    SceneObject* zone = Box("zone", "Untagged", {0, 0, 0}, true, Vec3(2.f));
    auto* ear = zone->AddComponent<Listener>();
    SceneObject* car = Box("car", "Player", {5, 0, 0}, false);

    Step();
    EXPECT_TRUE(ear->heard.empty());
    car->transform()->localPosition = {1.2f, 0, 0};  // edges overlap by 0.3
    Step();
    Step();
    Step();
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"enter Player"}));
    car->transform()->localPosition = {1.6f, 0, 0};  // 0.1 apart
    Step();
    Step();
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"enter Player", "exit Player"}));
    EXPECT_TRUE(ear->sawFixedStep);
}

TEST_F(TriggerTest, NoStepNoEventsAtTimeScaleZero) {
    SceneObject* zone = Box("zone", "Untagged", {0, 0, 0}, true);
    auto* ear = zone->AddComponent<Listener>();
    Box("car", "Player", {0, 0, 0}, false);
    Time::timeScale = 0.f;
    Frames(10);
    EXPECT_TRUE(ear->heard.empty());
    Time::timeScale = 1.f;
    Frames(2);
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"enter Player"}));
}

TEST_F(TriggerTest, TriggersAndBodiesOnlyPairAcrossKinds) {
    SceneObject* a = Box("a", "hPass", {0, 0, 0}, true);
    auto* earA = a->AddComponent<Listener>();
    SceneObject* b = Box("b", "hurdle", {0.2f, 0, 0}, true);
    auto* earB = b->AddComponent<Listener>();
    Box("body1", "Player", {5, 0, 0}, false);
    Box("body2", "Untagged", {5.2f, 0, 0}, false);
    Step();
    EXPECT_TRUE(earA->heard.empty());
    EXPECT_TRUE(earB->heard.empty());
}

TEST_F(TriggerTest, HiddenTriggerForgetsItsOverlapAndReportsAFreshEnterWhenShownAgain) {
    SceneObject* hit = Box("hit", "hurdle", {0, 0, 0}, true);
    auto* ear = hit->AddComponent<Listener>();
    Box("car", "Player", {0, 0, 0}, false);
    auto& physics = engine->Get<Physics>();
    Step();
    ASSERT_EQ(ear->heard, (std::vector<std::string>{"enter Player"}));

    hit->SetActive(false);  // a hit hides the car's triggers
    Step();
    EXPECT_EQ(physics.overlapCount(), 0);
    hit->SetActive(true);  // recycled, still over the player
    Step();
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"enter Player", "enter Player"}));
}

TEST_F(TriggerTest, ATriggerHiddenByItsOwnEnterDropsTheOtherEventsOfThatStep) {
    // One traffic car: two pass triggers and the hit trigger under one parent, all over the car.
    SceneObject* traffic = world().CreateObject("traffic");
    std::vector<SceneObject*> parts;
    std::vector<Listener*> ears;
    for (const char* tag : {"hPass", "hPass", "hurdle"}) {
        SceneObject* t = Box(tag, tag, {0, 0, 0}, true);
        t->transform()->SetParent(traffic->transform());
        parts.push_back(t);
        ears.push_back(t->AddComponent<Listener>());
    }
    // The hit trigger was made last, so it reports last; make the first pass trigger hide all.
    ears[0]->onEnter = [&](Collider&) {
        for (SceneObject* p : parts) p->SetActive(false);
    };
    Box("car", "Player", {0, 0, 0}, false);
    Step();
    EXPECT_EQ(ears[0]->heard.size(), 1u);
    EXPECT_TRUE(ears[1]->heard.empty());
    EXPECT_TRUE(ears[2]->heard.empty());
    EXPECT_EQ(engine->Get<Physics>().overlapCount(), 0);
}

TEST_F(TriggerTest, DestroyedBodyLeavesWithoutAnExitAndDisabledColliderTakesNoPart) {
    SceneObject* zone = Box("zone", "Untagged", {0, 0, 0}, true, Vec3(4.f));
    auto* ear = zone->AddComponent<Listener>();
    SceneObject* car = Box("car", "Player", {0, 0, 0}, false);
    Step();
    world().Destroy(car);
    Step();
    Step();
    EXPECT_EQ(ear->heard, (std::vector<std::string>{"enter Player"}));

    SceneObject* other = Box("other", "Player", {0, 0, 0}, false);
    other->GetComponent<Collider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(ear->heard.size(), 1u);
    other->GetComponent<Collider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(ear->heard.back(), "enter Player");
}

TEST_F(TriggerTest, BoxesFollowRotationScaleAndParents) {
    // A 2×2×2 trigger turned 45° about y: its corners reach √2 along x, its faces only 1 along
    // the diagonal. A small body at (1.3, 0, 0) touches the corner region, at (0.95, 0, 0.95)
    // it lies beyond a face.
    SceneObject* zone = Box("zone", "Untagged", {0, 0, 0}, true, Vec3(2.f));
    zone->transform()->localEulerAngles = {0, 45, 0};
    auto* ear = zone->AddComponent<Listener>();
    SceneObject* car = Box("car", "Player", {1.3f, 0, 0}, false, Vec3(0.1f));
    Step();
    EXPECT_EQ(ear->heard.size(), 1u);
    car->transform()->localPosition = {0.8f, 0, 0.8f};  // |(0.8,0.8)|·cos45 = 0.8·√2 ≈ 1.13 > 1
    Step();
    EXPECT_EQ(ear->heard.size(), 2u);

    // Under a scaled, moved parent the box grows and moves with it.
    SceneObject* rig = world().CreateObject("rig");
    rig->transform()->localPosition = {10, 0, 0};
    rig->transform()->localScale = {3, 1, 1};
    zone->transform()->SetParent(rig->transform(), false);
    zone->transform()->localEulerAngles = {0, 0, 0};
    car->transform()->localPosition = {12.9f, 0, 0};  // half width 3 → reaches 13
    Step();
    EXPECT_EQ(ear->heard.size(), 3u);
    rig->transform()->localPosition = {9, 0, 0};  // the parent moves: now reaches 12
    Step();
    EXPECT_EQ(ear->heard.size(), 4u);
    EXPECT_EQ(ear->heard.back(), "exit Player");

    // A turned parent: the child's own moves go along the parent's axes. Turned 90° about y,
    // the parent's z points along world x, and its x-scale of 3 now spans world z.
    rig->transform()->localEulerAngles = {0, 90, 0};
    rig->transform()->localPosition = {0, 0, 0};
    car->transform()->localPosition = {6.f, 0, 0};
    Step();
    EXPECT_EQ(ear->heard.size(), 4u);
    zone->transform()->localPosition = {0, 0, 6.f};  // local z 6 → world x 6
    Step();
    EXPECT_EQ(ear->heard.size(), 5u);
    car->transform()->localPosition = {6.f, 0, 2.9f};  // inside the 3-wide half span on z
    Step();
    EXPECT_EQ(ear->heard.size(), 5u);
    zone->transform()->localPosition = {0, 0, 8.f};  // world x 8: the 0.1 body at 6 is outside
    Step();
    EXPECT_EQ(ear->heard.size(), 6u);
    EXPECT_EQ(ear->heard.back(), "exit Player");
}

TEST(OrientedBoxTest, SeparatingAxisCases) {
    auto turned = [](Vec3 c, float yawDeg, Vec3 half) {
        OrientedBox b;
        b.center = c;
        Quat q = EulerToQuat({0, yawDeg, 0});
        for (int i = 0; i < 3; ++i) b.axis[i] = q * Vec3(i == 0, i == 1, i == 2);
        b.half = half;
        return b;
    };
    struct Case {
        const char* what;
        OrientedBox a, b;
        bool overlap;
    };
    const Case cases[] = {
        {"same place", turned({0, 0, 0}, 0, Vec3(1)), turned({0, 0, 0}, 0, Vec3(1)), true},
        {"faces touching", turned({0, 0, 0}, 0, Vec3(1)), turned({2, 0, 0}, 0, Vec3(1)), true},
        {"apart on x", turned({0, 0, 0}, 0, Vec3(1)), turned({2.01f, 0, 0}, 0, Vec3(1)), false},
        {"apart on y", turned({0, 0, 0}, 0, Vec3(1)), turned({0, 2.5f, 0}, 30, Vec3(1)), false},
        {"corner into face", turned({0, 0, 0}, 45, Vec3(1)), turned({2.3f, 0, 0}, 0, Vec3(1)), true},
        {"corner short of face", turned({0, 0, 0}, 45, Vec3(1)), turned({2.5f, 0, 0}, 0, Vec3(1)), false},
        {"aabbs overlap, boxes do not", turned({0, 0, 0}, 45, Vec3(1, 1, 0.1f)), turned({1.2f, 0, 1.2f}, 45, Vec3(0.3f)),
         false},
        {"thin slab across", turned({0, 0, 0}, 0, Vec3(5, 0.01f, 0.01f)), turned({0, 0, 0}, 90, Vec3(5, 0.01f, 0.01f)),
         true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoxesOverlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(BoxesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

}  // namespace
