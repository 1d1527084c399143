/*
 * Records the order in which behaviours get their hooks while objects are built, activated,
 * destroyed and carried across scene changes. Small test behaviours append their names to a shared
 * trace, which the tests compare after running frames. Many requests take effect only at a set
 * point in the frame, so the checks come in pairs, one before and one after that point. Scene
 * loading, templates and the fixed time step are exercised through the same fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Behaviours created deep inside scene builders reach the trace through this pointer. It must be
// set before a Tracer gets its first hook and stay valid until the last one.
std::vector<std::string>* gTrace = nullptr;

// Fixed steps are counted rather than traced, because their number depends on accumulated time and
// would make the expected order vary. Setting quietUpdates also keeps the per-frame hooks out of
// the trace in long runs.
class Tracer : public Behaviour {
public:
    explicit Tracer(std::string n) : id(std::move(n)) {}
    std::string id;
    void Awake() override { gTrace->push_back(id + ".Awake"); }
    void OnEnable() override { gTrace->push_back(id + ".OnEnable"); }
    void Start() override { gTrace->push_back(id + ".Start"); }
    void FixedUpdate() override { ++fixed; }
    void Update() override {
        ++updates;
        if (!quietUpdates) gTrace->push_back(id + ".Update");
    }
    void LateUpdate() override {
        if (!quietUpdates) gTrace->push_back(id + ".LateUpdate");
    }
    void OnDisable() override { gTrace->push_back(id + ".OnDisable"); }
    void OnDestroy() override { gTrace->push_back(id + ".OnDestroy"); }
    int fixed = 0;
    int updates = 0;
    bool quietUpdates = false;
};

// The flag limits it to one spawn, so later frames show only what happens to that one object.
class Spawner : public Behaviour {
public:
    void Update() override {
        if (done) return;
        done = true;
        SceneObject* o = object()->world().CreateObject("spawned");
        o->AddComponent<Tracer>("S");
        gTrace->push_back("spawned in update");
    }
    bool done = false;
};

class LifecycleTest : public testing_support::EngineTest {
protected:
    LifecycleTest() { gTrace = &trace; }
    ~LifecycleTest() override {
        // The engine goes first because destroying its objects can still run hooks that write to
        // the trace. The trace is a member here and would otherwise be gone before the base class
        // released the engine.
        engine.reset();
        gTrace = nullptr;
    }
    std::vector<std::string> trace;
};

TEST_F(LifecycleTest, SceneBuildWakesObjectsAfterTheirFieldsAreSetThenStartsBeforeFirstUpdate) {
    engine->scenes().SetBuildList({SceneDef{"one", [](World& w) {
        w.CreateObject("a")->AddComponent<Tracer>("A");
        w.CreateObject("b")->AddComponent<Tracer>("B");
        // This entry precedes both Awake calls in the expected trace, which shows that waking
        // waits until the whole builder has returned.
        gTrace->push_back("built");
    }, nullptr}});
    engine->scenes().LoadImmediately(0);
    Frames(1);
    // Awake and OnEnable run as a pair for each object. Start, Update and LateUpdate each finish
    // for all objects before the next hook begins.
    std::vector<std::string> want = {"built", "A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                     "A.Start", "B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"};
    EXPECT_EQ(trace, want);
}

TEST_F(LifecycleTest, ObjectSpawnedInUpdateWakesAtOnceAndStartsBeforeItsFirstUpdateNextFrame) {
    world().CreateObject("spawner")->AddComponent<Spawner>();
    Frames(1);
    // Clearing drops the Awake and OnEnable entries of the first frame, so the trace begins with
    // what the second frame does.
    trace.clear();
    Frames(1);
    // Spawned mid-frame in the first frame: awake at once; started at the next frame's start.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.front(), "S.Start");
    EXPECT_EQ(trace[1], "S.Update");
}

TEST_F(LifecycleTest, ActivationPropagatesThroughTheHierarchy) {
    SceneObject* root = world().CreateObject("root");
    SceneObject* child = world().CreateObject("child", root->transform());
    SceneObject* grandchild = world().CreateObject("grandchild", child->transform());
    auto* t = grandchild->AddComponent<Tracer>("G");
    Frames(1);
    trace.clear();

    root->SetActive(false);
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());
    EXPECT_EQ(trace, (std::vector<std::string>{"G.OnDisable"}));

    // With the root already off, this changes only the child's own flag. Turning the root back on
    // then leaves the grandchild inactive, and its update count stays put for two frames.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_FALSE(grandchild->activeInHierarchy());  // its parent is still off
    int before = t->updates;
    Frames(2);
    EXPECT_EQ(t->updates, before);

    child->SetActive(true);
    EXPECT_TRUE(grandchild->activeInHierarchy());
    EXPECT_EQ(trace.back(), "G.OnEnable");
    Frames(1);
    EXPECT_EQ(t->updates, before + 1);
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesOnFirstActivation) {
    // Inside a build, waking is held back. Without it the active object would wake as soon as the
    // component was added, before SetActive(false) could prevent that.
    world().BeginBuild();
    SceneObject* o = world().CreateObject("later");
    o->AddComponent<Tracer>("L");
    o->SetActive(false);
    world().EndBuild();
    EXPECT_TRUE(trace.empty());
    o->SetActive(true);
    EXPECT_EQ(trace, (std::vector<std::string>{"L.Awake", "L.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndTakesChildren) {
    SceneObject* root = world().CreateObject("root");
    SceneObject* child = world().CreateObject("child", root->transform());
    child->AddComponent<Tracer>("C");
    Frames(1);
    trace.clear();

    world().Destroy(root);
    EXPECT_TRUE(world().Contains(child));  // still there until the frame ends
    // The request on the root marks its children at once, although their removal waits for the end
    // of the frame.
    EXPECT_TRUE(child->destroyRequested());
    Frames(1);
    EXPECT_FALSE(world().Contains(root));
    EXPECT_FALSE(world().Contains(child));
    // It still ran this frame's hooks, then went.
    std::vector<std::string> want = {"C.Update", "C.LateUpdate", "C.OnDisable", "C.OnDestroy"};
    EXPECT_EQ(trace, want);
}

TEST_F(LifecycleTest, SurvivorsStayAcrossSceneChangeAndOthersGo) {
    SceneObject* keep = nullptr;
    engine->scenes().SetBuildList({
        SceneDef{"first", [&](World& w) {
            keep = w.CreateObject("keep");
            keep->AddComponent<Tracer>("K");
            w.DontDestroyOnLoad(keep);
            w.CreateObject("scenery")->AddComponent<Tracer>("X");
        }, nullptr},
        SceneDef{"second", [](World& w) { w.CreateObject("new")->AddComponent<Tracer>("N"); }, nullptr},
    });
    std::vector<std::string> loaded;
    // The listener is registered under this fixture's address and captures a local vector by
    // reference. It has to be removed before the test returns, because the engine lives on until
    // the fixture is destroyed.
    engine->scenes().AddSceneLoaded(this, [&](const std::string& name, int index, LoadSceneMode mode) {
        loaded.push_back(name + ":" + std::to_string(index) + ":" + LoadSceneModeName(mode));
    });
    engine->scenes().LoadImmediately(0);
    Frames(1);
    // LoadScene only records the request, unlike LoadImmediately above. The old scene stays active
    // until the frame ends.
    engine->scenes().LoadScene(1);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 0);  // not before the frame ends
    Frames(1);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);
    EXPECT_EQ(engine->scenes().activeSceneName(), "second");
    EXPECT_TRUE(world().Contains(keep));
    EXPECT_EQ(world().Find("scenery"), nullptr);
    EXPECT_NE(world().Find("new"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"first:0:Single", "second:1:Single"}));
    engine->scenes().RemoveSceneLoaded(this);
}

TEST_F(LifecycleTest, UnknownSceneIndexIsAnErrorAndChangesNothing) {
    engine->scenes().SetBuildList({SceneDef{"only", nullptr, nullptr}});
    engine->scenes().LoadImmediately(0);
    // The build list holds one scene, so 7 is out of range. The request is logged as one error and
    // the active scene stays.
    engine->scenes().LoadScene(7);
    Frames(1);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

TEST_F(LifecycleTest, BackgroundLoadReportsRealProgressAndWaitsForActivation) {
    int jobsRun = 0;
    engine->scenes().SetBuildList({
        SceneDef{"a", nullptr, nullptr},
        SceneDef{"b", nullptr, [&](std::vector<std::function<void()>>& jobs) {
            for (int i = 0; i < 3; ++i) jobs.push_back([&] { ++jobsRun; });
        }},
    });
    engine->scenes().LoadImmediately(0);
    AsyncLoad* op = engine->scenes().LoadSceneAsync(1);
    // Holding activation back separates the end of the jobs from the scene switch, so both stages
    // can be observed.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.f);
    Frames(1);
    EXPECT_EQ(jobsRun, 1);
    // One job runs per frame, and the jobs share the first 0.9 of the progress: one of three gives
    // 0.3, all three give 0.9. The last 0.1 comes with activation.
    EXPECT_NEAR(op->progress(), 0.3f, 1e-6);
    Frames(5);
    EXPECT_EQ(jobsRun, 3);
    EXPECT_NEAR(op->progress(), 0.9f, 1e-6);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 0);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.f);
    EXPECT_EQ(engine->scenes().activeSceneIndex(), 1);
}

TEST_F(LifecycleTest, TemplatesBuildTheSameTreeEachTimeWithInternalReferences) {
    struct Holder : Behaviour {
        SceneObject* partner = nullptr;
    };
    Template t{"car", [](SceneObject& root) {
        SceneObject* wheel = root.world().CreateObject("wheel", root.transform());
        wheel->transform()->localPosition = {1, 0, 2};
        // The reference is set inside the builder, so each instance points to the wheel made in
        // its own run and not to one shared between cars.
        root.AddComponent<Holder>()->partner = wheel;
    }};
    SceneObject* a = world().Instantiate(t);
    SceneObject* b = world().Instantiate(t, {5, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Holder>()->partner, a->child(0));
    EXPECT_EQ(b->GetComponent<Holder>()->partner, b->child(0));
    // The root offset (5, 0, 0) plus the wheel's local (1, 0, 2) gives (6, 0, 2), as the rotation
    // passed is the identity.
    EXPECT_EQ(b->child(0)->transform()->position(), Vec3(6, 0, 2));
    // An existing object can serve as the source too; the copy must have the wheel exactly once.
    SceneObject* c = world().Instantiate(*a);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform()->childCount(), 1);
}

TEST_F(LifecycleTest, FixedStepsPerFrameFollowScaledTime) {
    auto* t = world().CreateObject("t")->AddComponent<Tracer>("T");
    t->quietUpdates = true;
    // This frame lasts 1/60 s, less than one 0.02 s step, so its time stays in the accumulator and
    // carries into the frames that follow.
    Frames(1);  // Start
    int base = t->fixed;
    // 0.1 s frames at scale 1: five steps of 0.02 each.
    Frames(1, 0.1f);
    // The accumulator holds about 0.1167 s here. Five steps use 0.1 s, and about 0.0167 s is left
    // for the next check.
    EXPECT_EQ(t->fixed - base, 5);
    Time::timeScale = 0.5f;
    base = t->fixed;
    Frames(1, 0.1f);
    EXPECT_EQ(t->fixed - base, 3);  // 0.05 s of game time plus the 1/60 s carried over
    Time::timeScale = 0.f;
    base = t->fixed;
    Frames(60);
    EXPECT_EQ(t->fixed, base);
    EXPECT_GT(t->updates, 60);  // updates still run, with a frame time of 0
    EXPECT_EQ(Time::deltaTime, 0.f);
    Time::timeScale = 1.f;
    base = t->fixed;
    // At 0.02 s per step, 10 s would ask for 500 steps. The cap bounds the work one slow frame can
    // cause.
    Frames(1, 10.f);  // a huge frame: capped
    EXPECT_EQ(t->fixed - base, Engine::kMaxFixedSteps);
}

}  // namespace
