// The advertising SDK behind its interface: a network written here, whose callbacks come from
// its own threads as a real SDK's do, reaches the game's handlers on the game thread, in order,
// at the start of a frame.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/AdSdk.h"
#include "platform/app/Lifecycle.h"
#include "platform/host/TestHost.h"
#include "support/EngineFixture.h"

using namespace eng;

namespace {

constexpr const char* kAppId = "a0123456789abc";
constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef0";

AdCallback Make(AdCallback::Kind kind, AdFormat format = AdFormat::Interstitial, const std::string& id = {}) {
    AdCallback c;
    c.kind = kind;
    c.format = format;
    c.placementId = id;
    return c;
}

// Answers every request from a thread of its own, a little later.
class ThreadedNetwork final : public AdNetwork {
public:
    explicit ThreadedNetwork(AdCallbackQueue& queue) : queue_(queue) {}
    ~ThreadedNetwork() override { Join(); }
    const char* name() const override { return "threaded"; }
    void Start(const std::string&, const std::string&) override { Later(Make(AdCallback::Kind::Started)); }
    void Load(AdFormat f, const std::string& id) override {
        ++loads;
        Later(Make(AdCallback::Kind::Loaded, f, id));
    }
    void Show(AdFormat f, const std::string& id) override {
        // A burst, as a network sends one: all of it must arrive, in this order.
        std::vector<AdCallback> burst;
        burst.push_back(Make(AdCallback::Kind::VideoStarted, f, id));
        for (int i = 0; i < 50; ++i) {
            burst.push_back(Make(AdCallback::Kind::Clicked, f, id));
            burst.back().info["n"] = std::to_string(i);
        }
        burst.push_back(Make(AdCallback::Kind::VideoEnded, f, id));
        burst.push_back(Make(AdCallback::Kind::RewardEarned, f, id));
        burst.push_back(Make(AdCallback::Kind::Closed, f, id));
        threads_.emplace_back([this, burst] {
            for (const AdCallback& c : burst) queue_.Push(c);
        });
    }
    bool Close() override { return false; }
    bool Click() override { return false; }
    void Join() {
        for (std::thread& t : threads_) t.join();
        threads_.clear();
    }
    int loads = 0;

private:
    void Later(AdCallback c) {
        threads_.emplace_back([this, c] { queue_.Push(c); });
    }
    AdCallbackQueue& queue_;
    std::vector<std::thread> threads_;
};

class AdNetworkTest : public testing_support::EngineTest {
protected:
    AdNetworkTest() {
        sdk.rewarded().On(RewardedAutoLoadService::Event::Loaded, [this](auto&, const AdEventArgs&) { Note("Loaded"); });
        sdk.rewarded().On(RewardedAutoLoadService::Event::VideoStarted, [this](auto&, const AdEventArgs&) { Note("VideoStarted"); });
        sdk.rewarded().On(RewardedAutoLoadService::Event::Clicked,
                          [this](auto&, const AdEventArgs& a) { Note("Clicked " + a.callbackInfo.at("n")); });
        sdk.rewarded().On(RewardedAutoLoadService::Event::VideoEnded, [this](auto&, const AdEventArgs&) { Note("VideoEnded"); });
        sdk.rewarded().On(RewardedAutoLoadService::Event::RewardEarned, [this](auto&, const AdEventArgs&) { Note("RewardEarned"); });
        sdk.rewarded().On(RewardedAutoLoadService::Event::Closed, [this](auto&, const AdEventArgs&) { Note("Closed"); });
    }
    ~AdNetworkTest() override { engine.reset(); }  // before the host it runs on
    void Note(std::string e) {
        if (std::this_thread::get_id() != game) offThread = true;
        heard.push_back(std::move(e));
    }
    void Frame() {
        network->Join();  // whatever the network's threads had to say is in the queue now
        Frames(1);
    }

    TestHost host;
    ThreadedNetwork* network = nullptr;
    AdSdk& sdk = StartOnTheHostsNetwork();

    // The network is the host's: a platform's SDK comes with its host.
    AdSdk& StartOnTheHostsNetwork() {
        host.adNetwork = [this](AdCallbackQueue& queue) {
            auto n = std::make_unique<ThreadedNetwork>(queue);
            network = n.get();
            return n;
        };
        engine->SetHost(&host);
        return engine->Get<AdSdk>();
    }
    std::thread::id game = std::this_thread::get_id();
    std::vector<std::string> heard;
    bool offThread = false;
};

TEST_F(AdNetworkTest, CallbacksFromTheNetworksThreadsReachTheGameThreadInOrder) {
    sdk.rewarded().AddPlacements({"c00000000000e2"});
    sdk.Init(kAppId, kAppKey);
    EXPECT_EQ(network->loads, 0) << "the placement waits for the start to finish";
    Frame();  // the start is delivered: the placement is handed over
    EXPECT_TRUE(sdk.started());
    EXPECT_EQ(network->loads, 1);
    Frame();
    ASSERT_EQ(heard, std::vector<std::string>{"Loaded"});
    ASSERT_TRUE(sdk.rewarded().IsReady("c00000000000e2"));

    sdk.rewarded().Show("c00000000000e2");
    network->Join();
    EXPECT_EQ(heard.size(), 1u) << "nothing is delivered between frames";
    Frame();
    ASSERT_EQ(heard.size(), 1u + 54u);
    EXPECT_EQ(heard[1], "VideoStarted");
    for (int i = 0; i < 50; ++i) EXPECT_EQ(heard[2 + i], "Clicked " + std::to_string(i));
    EXPECT_EQ(heard[52], "VideoEnded");
    EXPECT_EQ(heard[53], "RewardEarned");
    EXPECT_EQ(heard[54], "Closed");
    EXPECT_FALSE(offThread);
    // Started and closed in one batch: the game is not left suspended.
    EXPECT_FALSE(engine->suspended());
    EXPECT_FALSE(engine->Get<Lifecycle>().interrupted());
    EXPECT_EQ(network->loads, 2) << "the closed placement loads again";
}

}  // namespace
