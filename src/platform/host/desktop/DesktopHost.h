#pragma once
// The desktop Linux host: xdg-open for addresses, the network interfaces for reachability,
// the XDG data directory, DejaVu Sans for text, a controller's or haptic device's rumble for
// vibration, the screen saver for keeping the screen awake. Lifecycle events come from the
// window (the window backend posts them); a headless run has none.
#include <memory>
#include <string>

#include "platform/host/Host.h"

namespace eng {

struct DesktopHostOptions {
    // False (a headless run): addresses are accepted and noted, no browser starts.
    bool startsBrowser = true;
    std::string opener = "xdg-open";  // started with the address as its one argument
};

class DesktopHost final : public Host {
public:
    explicit DesktopHost(DesktopHostOptions options = {});
    ~DesktopHost() override;

    // The app knows only once the window opened (or did not) whether a browser may start.
    void SetStartsBrowser(bool on) { options_.startsBrowser = on; }

    const char* name() const override { return "desktop"; }
    void BeginFrame(Engine& engine) override;
    bool OpenAddress(const std::string& url, std::string& why) override;
    NetworkReachability Reachability() override;
    std::string DefaultDataDirectory(std::string_view dirName, std::string& why) override;
    bool PrepareDataDirectory(const std::string& dir, std::string& why) override;
    bool ClaimDataDirectory(const std::string& dir, std::string& why) override;
    void Vibrate(HapticKind kind) override;
    std::string FontFile(bool bold) override;
    std::string AssetDirectory() override;
    void KeepScreenAwake(bool on) override;
    float DisplayDensity() override;

private:
    struct Parts;
    DesktopHostOptions options_;
    std::unique_ptr<Parts> parts_;
    bool wantAwake_ = false;
    bool appliedAwake_ = false;
    float loggedDensity_ = 0.f;
};

}  // namespace eng
