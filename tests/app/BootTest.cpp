// The game's one start-up, in process, on the test host: what it sets up from the command line,
// where it refuses to start and why, and how its frames end.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/App.h"
#include "app/Boot.h"
#include "autopilot/Autopilot.h"
#include "autopilot/RuleChecker.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/host/TestHost.h"
#include "platform/input/InputScript.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace {

using testing_support::TempDir;

// A backend factory that always succeeds, so it leaves the reason text alone.
std::unique_ptr<eng::Backend> Headless(eng::Engine&, std::string&) { return std::make_unique<eng::HeadlessBackend>(); }

// Each test starts a game through Boot(), which keeps it in game, or leaves game null and the
// reason in failure. The host and the log capture are members, so a test can set the host up
// before the start and read the log after it.
class BootTest : public ::testing::Test {
protected:
    BootTest() { eng::Log::SetStderr(false); }
    // The game is ended while stderr is still off, so whatever it logs on closing stays out of the
    // test output.
    ~BootTest() override {
        game.reset();  // before the host it runs on
        eng::Log::SetStderr(true);
    }

    // The common start: no window, a fixed seed and a data directory inside the test's own
    // temporary folder. Tests change single fields from here.
    app::Options Opts() {
        app::Options o;
        o.headless = true;
        o.seed = 7;
        o.dataDir = dir.path();
        return o;
    }
    bool Boot(const app::Options& o, const app::BackendFactory& backend = Headless, app::BootRules rules = {}) {
        game = app::Boot(host, backend, o, failure, rules);
        return game != nullptr;
    }

    TempDir dir;
    eng::TestHost host;
    eng::LogCapture log;
    app::BootFailure failure;
    std::unique_ptr<app::Game> game;
};

TEST_F(BootTest, TheGameStartsOnTheHostItIsHandedWithTheSceneAndPlayersTheCommandLineAsks) {
    app::Options o = Opts();
    o.scene = 1;
    o.autopilot = true;
    ASSERT_TRUE(Boot(o)) << failure.why;
    eng::Engine& engine = game->engine();
    EXPECT_EQ(&engine.host(), &host);
    EXPECT_EQ(engine.scenes().activeSceneIndex(), 1);
    EXPECT_EQ(engine.config().seed, 7u);
    EXPECT_EQ(engine.config().dataDir, dir.path());
    EXPECT_TRUE(engine.Get<autopilot::Autopilot>().engaged());
    EXPECT_FALSE(engine.Get<autopilot::RuleChecker>().engaged()) << "only --explore checks the rules";
    EXPECT_FALSE(game->windowed());
    EXPECT_FALSE(host.startsBrowser) << "a run nobody watches opens no browser";
    EXPECT_TRUE(log.Contains("Overtake starting: headless backend, test host, seed 7, data directory " + dir.path()));

    o.autopilot = false;
    o.explore = true;
    // Boot() assigns to game only after the new game is built, so without this reset the old
    // engine would still be alive while the second one starts.
    game.reset();
    ASSERT_TRUE(Boot(o)) << failure.why;
    EXPECT_TRUE(game->engine().Get<autopilot::RuleChecker>().engaged());
    EXPECT_FALSE(game->engine().Get<autopilot::Autopilot>().engaged());
}

TEST_F(BootTest, FramesEndWhereTheCommandLineSaysAndTheRunSaysHowManyItPlayed) {
    // A zero stands for a limit that is not given. Time advances 60 frames to the second: 0.5 s
    // ends after 30 frames, and 0.25 s after 15, well before the 100 frames of the last row.
    const struct {
        const char* what;
        std::int64_t frames;
        double seconds;
        std::int64_t played;
    } cases[] = {{"--frames 12", 12, 0.0, 12}, {"--seconds 0.5", 0, 0.5, 30}, {"both: the first limit", 100, 0.25, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Options o = Opts();
        o.frames = c.frames;
        o.seconds = c.seconds;
        game.reset();
        ASSERT_TRUE(Boot(o)) << failure.why;
        EXPECT_EQ(game->Run(), app::kExitOk);
        EXPECT_EQ(game->frames(), c.played);
        EXPECT_FALSE(game->Frame()) << "a finished game plays no more";
        // The capture spans all rows, but each row plays a different number of frames, so a line
        // left by an earlier row cannot match.
        EXPECT_TRUE(log.Contains("Overtake stopped after " + std::to_string(c.played) + " frames"));
    }
}

TEST_F(BootTest, AStartThatCannotGoOnSaysWhyWithItsExitCode) {
    // Fails the way a real factory would, with a null backend and a reason, and that reason has to
    // come out unchanged in failure.why.
    const auto noBackend = [](eng::Engine&, std::string& why) -> std::unique_ptr<eng::Backend> {
        why = "no canvas here";
        return nullptr;
    };
    const struct {
        const char* what;
        int scene;
        bool writable;
        bool noDataDir;
        bool backend;
        int code;
        std::string why;
    } cases[] = {
        {"a scene past the list", 6, true, false, true, app::kExitUsage, "--scene 6 is not in the scene list (0 to 5)"},
        {"a data directory it cannot use", 0, false, false, true, app::kExitUnwritable,
         "data directory " + dir.path() + " cannot be used: the test host refuses it"},
        {"no data directory at all", 0, true, true, true, app::kExitUnwritable,
         "no data directory for the game: the test host gives no data directory (pass --data-dir DIR)"},
        {"nothing to draw on", 0, true, false, false, app::kExitNoBackend, "no canvas here"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Options o = Opts();
        o.scene = c.scene;
        // With no directory in the options the game has to ask the host for one, and the expected
        // message shows the test host giving none.
        if (c.noDataDir) o.dataDir.clear();
        host.dataDirectoryWritable = c.writable;
        // Cleared so that the code and text checked below come from this row's start.
        failure = {};
        EXPECT_FALSE(Boot(o, c.backend ? app::BackendFactory(Headless) : app::BackendFactory(noBackend)));
        EXPECT_EQ(failure.code, c.code);
        EXPECT_EQ(failure.why, c.why);
        EXPECT_FALSE(eng::Engine::HasCurrent()) << "no engine is left behind";
        // The scene and backend rows have a usable directory, so for them this shows that a failed
        // start leaves no store behind.
        EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing is written";
    }
}

TEST_F(BootTest, WhereTheRulesAllowItAnUnusableDataDirectoryLeavesTheStoreInMemory) {
    host.dataDirectoryWritable = false;
    // The same refusal by the host stops the start under the default rules. With this rule set the
    // game runs on, and an empty data directory in both the game and the engine's config marks the
    // store as being in memory.
    ASSERT_TRUE(Boot(Opts(), Headless, {.storeInMemoryWhenUnusable = true})) << failure.why;
    EXPECT_EQ(game->dataDir(), "");
    EXPECT_EQ(game->engine().config().dataDir, "");
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsPrefix("The data directory " + dir.path() + " cannot be used"));
}

// Boot itself succeeds here; the missing script shows only in the run. No scene is active (index
// -1), the first Frame() already returns false, and Finish() gives the script's own exit code with
// no frame counted.
TEST_F(BootTest, AScriptThatDoesNotLoadEndsTheRunBeforeAnySceneIsBuilt) {
    app::Options o = Opts();
    o.script = dir / "missing.txt";
    ASSERT_TRUE(Boot(o)) << failure.why;
    EXPECT_EQ(game->engine().scenes().activeSceneIndex(), -1);
    EXPECT_FALSE(game->Frame());
    EXPECT_EQ(game->Finish(), eng::InputScript::kExitCode);
    EXPECT_EQ(game->frames(), 0);
}

}  // namespace
