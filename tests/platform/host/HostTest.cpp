// A host written here, outside the engine, with nothing but the public header: every service
// the engine offers the game reaches it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Lifecycle.h"
#include "platform/haptics/Haptics.h"
#include "platform/host/Host.h"
#include "platform/host/TestHost.h"
#include "platform/prefs/Prefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Notes service calls in `asked`, in order, so one comparison shows both which services reached it
// and in what sequence. The directory, font and asset calls leave no entry there and just return
// fixed answers.
class NotebookHost final : public Host {
public:
    const char* name() const override { return "notebook"; }
    // Posting from inside the third frame shows that a host can feed lifecycle events through the
    // engine it is passed. A test that runs fewer than three frames hears none.
    void BeginFrame(Engine& engine) override {
        ++frames;
        if (frames == 3) engine.Get<Lifecycle>().Post(LifecycleEvent::Hidden);
    }
    bool OpenAddress(const std::string& url, std::string&) override {
        asked.push_back("open " + url);
        return true;
    }
    NetworkReachability Reachability() override {
        asked.push_back("reachability");
        return NetworkReachability::ReachableViaCarrierDataNetwork;
    }
    std::string DefaultDataDirectory(std::string_view name, std::string&) override { return "/notebook/" + std::string(name); }
    bool PrepareDataDirectory(const std::string&, std::string&) override { return true; }
    void MakeDurable() override { asked.push_back("durable"); }
    void Vibrate(HapticKind kind) override { asked.push_back(std::string("vibrate ") + HapticKindName(kind)); }
    std::string FontFile(bool) override { return {}; }
    std::string AssetDirectory() override { return "/notebook/assets"; }
    void KeepScreenAwake(bool on) override { asked.push_back(on ? "awake" : "may sleep"); }

    int frames = 0;
    std::vector<std::string> asked;
};

class HostTest : public testing_support::EngineTest {
protected:
    // The data directory is part of the engine's config, so the fixture's engine is replaced. The
    // reset comes first so that the old engine is destroyed before the new one is built. Call this
    // before taking a reference from the engine, as older ones dangle afterwards.
    void WithDataDir() {
        engine.reset();
        EngineConfig cfg;
        cfg.dataDir = dir.path();
        engine = std::make_unique<Engine>(cfg);
    }
    testing_support::TempDir dir;
};

TEST_F(HostTest, EveryServiceOfTheEngineReachesTheHostItWasHanded) {
    WithDataDir();
    NotebookHost host;
    engine->SetHost(&host);
    std::vector<LifecycleEvent> heard;
    engine->Get<Lifecycle>().Subscribe([&](LifecycleEvent e) { heard.push_back(e); });

    // None of these calls names an engine, yet they must end up at the host set on this one.
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    Application::SetScreenNeverSleeps(true);
    Haptics::Pulse(HapticKind::Failure);
    Prefs::SetInt("gems", 5);
    Prefs::DeleteKey("gems");
    Prefs::DeleteKey("never-there");  // nothing committed, nothing to make durable
    Frames(3);

    // The two "durable" entries come from SetInt and the first DeleteKey, one per commit; the
    // second DeleteKey adds none.
    EXPECT_EQ(host.asked, (std::vector<std::string>{"open https://example.com/", "reachability", "awake",
                                                    "vibrate failure", "durable", "durable"}));
    EXPECT_EQ(host.frames, 3);
    EXPECT_EQ(heard, std::vector<LifecycleEvent>{LifecycleEvent::Hidden});
    EXPECT_EQ(&engine->host(), &host);
    // The engine refers to this very object, which lives on the test's stack, so it is detached
    // before the test returns.
    engine->SetHost(nullptr);
    EXPECT_STREQ(engine->host().name(), "test") << "in a test program an engine without a host runs on the stand-in";
}

// Outside a program that chose a stand-in (the game itself), an engine nobody handed a host is a
// mistake, said as such, never a run on the test double.
TEST(HostDeathTest, AnEngineHandedNoHostStopsAProgramThatChoseNoStandIn) {
    // The block runs in a child process, so clearing the host there does not reach the other
    // tests. The text is matched against what the child writes to stderr before it dies.
    EXPECT_DEATH(
        {
            Engine::SetStandInHost(nullptr);
            Engine engine;
            engine.Frame(1.f / 60.f);
        },
        "the engine was handed no host");
}

TEST_F(HostTest, PrefsWithoutADataDirectoryNeverAskForDurability) {
    TestHost host;
    engine->SetHost(&host);
    // The same SetInt that asks for durability once when a data directory is set asks for nothing
    // here.
    Prefs::SetInt("gems", 5);
    EXPECT_EQ(host.durableCalls, 0);
    engine->SetHost(nullptr);
}

TEST_F(HostTest, TheTestHostAnswersWhatATestSetAndRecordsWhatItWasAsked) {
    TestHost host;
    engine->SetHost(&host);
    host.reachability = NetworkReachability::NotReachable;
    host.dataRoot = "/data";
    std::string why;
    EXPECT_EQ(host.DefaultDataDirectory("game", why), "/data/game");
    host.dataDirectoryWritable = false;
    EXPECT_FALSE(host.PrepareDataDirectory("/data/game", why));
    EXPECT_EQ(why, "the test host refuses it");
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Haptics::Pulse(HapticKind::Selection);
    Haptics::Pulse(HapticKind::Success);
    EXPECT_EQ(host.pulses, (std::vector<HapticKind>{HapticKind::Selection, HapticKind::Success}));
    engine->SetHost(nullptr);
}

}  // namespace
