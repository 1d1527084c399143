#pragma once
// The headless test host: records what the engine asked of it and answers what a test set.
// Every engine that was handed no host runs on one of its own, so a test that does not care
// about the system never touches it (no browser, no network probe, no files outside its own
// data directory).
//
// In use:
//   eng::TestHost host;
//   engine.SetHost(&host);
//   host.reachability = eng::NetworkReachability::NotReachable;
//   host.PostLifecycle(eng::LifecycleEvent::FocusLost);  // delivered in the next frame
//   ... host.openedAddresses, host.pulses, host.durableCalls ...
#include <functional>
#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace eng {

class TestHost : public Host {
public:
    TestHost();
    // A fresh one, for Engine::SetStandInHost.
    static std::unique_ptr<Host> Make() { return std::make_unique<TestHost>(); }

    const char* name() const override { return "test"; }
    void BeginFrame(Engine& engine) override;  // posts what PostLifecycle queued
    bool OpenAddress(const std::string& url, std::string& why) override;
    NetworkReachability Reachability() override {
        ++reachabilityQueries;
        return reachability;
    }
    std::string DefaultDataDirectory(std::string_view dirName, std::string& why) override;
    bool PrepareDataDirectory(const std::string& dir, std::string& why) override;
    bool ClaimDataDirectory(const std::string& dir, std::string& why) override;
    void MakeDurable() override { ++durableCalls; }
    void Vibrate(HapticKind kind) override;
    std::string FontFile(bool bold) override;
    std::string AssetDirectory() override { return assetDirectory; }
    void KeepScreenAwake(bool on) override;
    float DisplayDensity() override { return density; }
    SafeAreaInsets SafeArea() override { return safeArea; }
    void SetStartsBrowser(bool on) override { startsBrowser = on; }
    bool ReportsLifecycle() const override { return reportsLifecycle; }
    bool PrefersGles() const override { return prefersGles; }
    std::unique_ptr<AdNetwork> MakeAdNetwork(AdCallbackQueue& queue) override {
        return adNetwork ? adNetwork(queue) : nullptr;
    }

    // Posted to the engine in the input phase of the next frame, in order.
    void PostLifecycle(LifecycleEvent e) { pendingLifecycle.push_back(e); }

    // Answers.
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool opensAddresses = true;        // false: OpenAddress fails with `openFailure`
    std::string openFailure = "the test host opens nothing";
    std::string dataRoot;              // DefaultDataDirectory gives dataRoot/dirName; empty: none
    bool dataDirectoryWritable = true;
    bool dataDirectoryTaken = false;   // true: another copy of the game holds the data directory
    std::string fontRegular;           // empty: the system's DejaVu Sans when it is there
    std::string fontBold;
    std::string assetDirectory;
    float density = 1.f;
    SafeAreaInsets safeArea;
    bool reportsLifecycle = false;
    bool prefersGles = false;
    // Makes the advertising network the engine uses; unset: the engine's stand-in.
    std::function<std::unique_ptr<AdNetwork>(AdCallbackQueue&)> adNetwork;

    // Records.
    std::vector<std::string> openedAddresses;
    int reachabilityQueries = 0;
    int durableCalls = 0;
    int claims = 0;
    static constexpr std::size_t kKeptPulses = 256;
    std::vector<HapticKind> pulses;  // the latest kKeptPulses at most, oldest first
    bool screenKeptAwake = false;
    bool startsBrowser = true;  // as the app last set it
    std::vector<bool> keepAwakeCalls;
    std::vector<LifecycleEvent> pendingLifecycle;
};

}  // namespace eng
