// Wiring checks: a behaviour built by a scene or a template with a required reference missing
// is reported once, as it wakes, naming the behaviour, its object and the field; in debug
// builds the program stops there.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Wiring.h"
#include "platform/core/World.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

// Holds one single reference and one list, so both Need and NeedAll are exercised. The order of
// the calls in CheckWiring is also the order in which the errors are expected.
class NeedsABar : public Behaviour {
public:
    SceneObject* bar = nullptr;
    std::vector<SceneObject*> cams;
    int awoken = 0;
    void Awake() override { ++awoken; }
    void CheckWiring(Wiring& w) const override {
        w.Need(bar, "bar");
        w.NeedAll(cams, "cams");
    }
};

class WiringTest : public testing_support::EngineTest {
protected:
    // A template that wires what it is told to.
    Template Recipe(bool withBar, std::vector<bool> cams) {
        Template t;
        t.name = "Dashboard";
        // The flags are captured by value because the template is built from after Recipe has
        // returned, when its parameters are gone.
        t.build = [withBar, cams](SceneObject& root) {
            auto* n = root.AddComponent<NeedsABar>();
            if (withBar) n->bar = root.world().CreateObject("Bar", root.transform());
            // A false flag becomes a null entry instead of being left out: {true, false} gives a
            // list of two whose second entry is empty, which is a different mistake from an empty
            // list.
            for (bool c : cams) n->cams.push_back(c ? root.world().CreateObject("Cam", root.transform()) : nullptr);
        };
        return t;
    }
    // Keeps the logged order and leaves lower levels out, so comparing the whole list also catches
    // an extra or repeated report.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : log.entries())
            if (e.level == LogLevel::Error) out.push_back(e.text);
        return out;
    }
};

TEST_F(WiringTest, AWellWiredTemplateSaysNothing) {
    // Without this a mistake would end a debug build before the log could be read, and the test
    // would die instead of failing.
    world().SetWiringFatal(false);
    Template t = Recipe(true, {true, true});
    world().Instantiate(t);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(WiringTest, EachMissingReferenceIsNamedOnce) {
    world().SetWiringFatal(false);
    struct Case {
        bool bar;
        std::vector<bool> cams;
        std::vector<std::string> errors;
    };
    // The expected text spells out the type with its namespace, so moving or renaming NeedsABar
    // changes this string too.
    const std::string head = "Wiring mistake: (anonymous namespace)::NeedsABar on 'Dashboard' needs ";
    const std::vector<Case> cases = {
        {false, {true}, {head + "'bar' from its scene, but it is not set"}},
        {true, {}, {head + "'cams' from its scene, but it is empty"}},
        {true, {true, false}, {head + "'cams' from its scene, but it has an empty entry"}},
        {false, {}, {head + "'bar' from its scene, but it is not set", head + "'cams' from its scene, but it is empty"}},
    };
    for (const Case& c : cases) {
        // The log keeps growing across cases, so it is emptied first; otherwise the second case
        // would also see the error of the first.
        log.Clear();
        Template t = Recipe(c.bar, c.cams);
        SceneObject* obj = world().Instantiate(t);
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(obj->GetComponent<NeedsABar>()->awoken, 1) << "a release build reports and goes on";
    }
}

TEST_F(WiringTest, InADebugBuildAMistakeStopsTheProgramWithItsMessage) {
#ifdef NDEBUG
    // The skip returns from the test, so nothing below it runs when NDEBUG is defined.
    GTEST_SKIP() << "release builds only log wiring mistakes";
#endif
    // In this style the death test starts the test program afresh for its child process instead of
    // going on from a bare fork, which matters once other threads may be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Template t = Recipe(false, {true});
    // SetWiringFatal is not called in this test, so it checks the default. The mistake happens in
    // a child process, and the text only has to match part of what that child writes to stderr.
    EXPECT_DEATH(world().Instantiate(t), "NeedsABar on 'Dashboard' needs 'bar' from its scene");
}

}  // namespace
