// The explorer's tour against the scenes it plays, and the explorer played by the game binary:
// it says what it covered and what rules it checked, and one seed explores one way (a break is
// replayed from its seed and frame).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "autopilot/Autopilot.h"
#include "autopilot/Explorer.h"
#include "garage/MainMenuGarage.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UI.h"
#include "scenes/SceneList.h"
#include "support/EngineFixture.h"
#include "support/RunBinary.h"
#include "support/TempDir.h"

using autopilot::TourStep;
using testing_support::ReadFile;
using testing_support::RunOvertake;
using testing_support::TempDir;

namespace {

// Builds real scenes in a fresh engine and gathers the labels of their controls, so the tour's
// texts can be compared with what the game offers.
class ExplorerTourTest : public testing_support::EngineTest {
protected:
    // Every binding label of every control the scene builds, shown or not.
    void Collect(int scene, std::set<std::string>& labels) {
        // The old engine is destroyed before the new one is made. Assigning directly would
        // construct the second while the first still lived.
        engine.reset();
        engine = std::make_unique<eng::Engine>();
        // The build list has to be set before loading, because the scene number is looked up in
        // it.
        engine->scenes().SetBuildList(scenes::BuildSceneList());
        engine->scenes().LoadImmediately(scene);
        Frames(1);
        for (const auto& o : world().objects())
            for (const auto& c : o->components()) {
                // A button has three lists of bindings and a slider one. Labels are added to the
                // caller's set without clearing it, so calls for several scenes add up.
                if (auto* b = dynamic_cast<eng::Button*>(c.get()))
                    for (const auto* list : {&b->onClick, &b->onPointerDown, &b->onPointerUp})
                        for (const eng::Binding& binding : *list) labels.insert(binding.label);
                if (auto* s = dynamic_cast<eng::Slider*>(c.get()))
                    for (const eng::Binding& binding : s->onValueChanged) labels.insert(binding.label);
            }
    }
};

TEST_F(ExplorerTourTest, EveryControlTheTourUsesIsOneTheScenesBuild) {
    std::set<std::string> labels;
    for (int scene : {0, 1, 3, 4, 5}) Collect(scene, labels);
    // These are controls the tour names that are not bindings of a scene's buttons or sliders, so
    // they are added by hand.
    for (std::string_view own : autopilot::TourOwnControls()) labels.emplace(own);
    const auto& tour = autopilot::Tour();
    for (std::size_t i = 0; i < tour.size(); ++i) {
        const TourStep& s = tour[i];
        // Only these kinds of step have their label checked against the controls.
        const bool control = s.op == TourStep::Op::Tap || s.op == TourStep::Op::TapSoon || s.op == TourStep::Op::TapIfThere ||
                             s.op == TourStep::Op::Slide || s.op == TourStep::Op::Hold || s.op == TourStep::Op::Until;
        if (control) {
            EXPECT_TRUE(labels.count(std::string(s.label))) << "step " << i << ": " << s.label;
        }
        // Jumps land inside the tour.
        if (s.op == TourStep::Op::RepeatUntil) {
            // The value here is a step's own index, counted from the start: a repeat at step 12
            // may name step 12 or an earlier one, never a later one.
            EXPECT_LE(s.value, static_cast<float>(i)) << "step " << i;
        }
        if (s.op == TourStep::Op::SkipIf || s.op == TourStep::Op::SkipIfSeen) {
            // Here the value is a distance from the current step. In a tour of 100 steps, a skip
            // of 4 at step 95 gives 99 and passes, while a skip of 5 gives 100 and fails.
            EXPECT_LT(i + static_cast<std::size_t>(s.value), tour.size()) << "step " << i;
        }
    }
    for (const autopilot::LeftAlone& a : autopilot::TourLeftAlone())
        EXPECT_TRUE(labels.count(std::string(a.label))) << a.label << " is left alone but no scene builds it";
}

TEST_F(ExplorerTourTest, EveryGarageScreenOfTheTourIsOneOfTheGarages) {
    int garage = 0;
    for (const autopilot::TourScreen& s : autopilot::TourScreens()) {
        if (!s.name.starts_with("garage ")) continue;
        ++garage;
        // The prefix "garage " is 7 characters long, and what follows it must be a screen name the
        // garage knows.
        EXPECT_TRUE(MainMenuGarage::IsScreen(s.name.substr(7))) << s.name;
    }
    // Without this floor the test would pass even if no name carried the prefix and nothing had
    // been checked.
    EXPECT_GE(garage, 10);
}

// Seed and clock are fixed, and each name gets its own data directory and log, so a second run
// starts without the first one's store. The exit code is handed back rather than checked here, so
// that the caller can compare two runs.
std::string Explore(const TempDir& dir, const std::string& name, const std::string& seconds, int& exitCode) {
    const std::string log = dir / (name + ".log");
    auto run = RunOvertake({"--headless", "--explore", "--seed", "5", "--seconds", seconds, "--now", "2025-03-07T21:05:00Z",
                            "--data-dir", dir / name, "--log", log});
    exitCode = run.exitCode;
    return ReadFile(log);
}

TEST(Explorer, SaysWhatItCoveredAndExploresOneWayPerSeed) {
    TempDir dir;
    int codeA = -1, codeB = -1;
    const std::string a = Explore(dir, "a", "40", codeA);
    const std::string b = Explore(dir, "b", "40", codeB);
    EXPECT_EQ(codeA, 0) << a;
    EXPECT_NE(a.find("INFO: Explorer engaged: a tour of "), std::string::npos);
    std::smatch m;
    // The test stops here if the line is absent, since converting an empty match to a number would
    // throw.
    ASSERT_TRUE(std::regex_search(a, m, std::regex("INFO: Explorer coverage: screens ([0-9]+)/([0-9]+), controls ([0-9]+)/([0-9]+)")))
        << a;
    // Groups 1 and 3 are the screens and controls covered, and groups 2 and 4 the totals. At least
    // 6 screens and 11 controls must be reached in 40 seconds.
    EXPECT_GT(std::stoi(m[1]), 5);
    EXPECT_GT(std::stoi(m[3]), 10);
    EXPECT_NE(a.find("INFO: Explorer missed:"), std::string::npos) << "40 seconds are too few for the whole tour";
    EXPECT_NE(a.find("INFO: Rules checked over "), std::string::npos);
    EXPECT_NE(a.find("INFO: Save seen: settings: {"), std::string::npos) << "the settings were saved and seen";
    // Only the data directory differs between the two logs.
    auto plain = [&](std::string s, const std::string& name) { return std::regex_replace(s, std::regex(dir / name), "D"); };
    EXPECT_EQ(codeA, codeB);
    EXPECT_EQ(plain(a, "a"), plain(b, "b"));
}

}  // namespace
