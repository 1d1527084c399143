#pragma once
// The desktop Linux host. Lifecycle events come from the window (the window backend posts
// them); a headless run has none. The stand-in plays the advertising network.
#include <memory>
#include <string>

#include "platform/host/Host.h"

namespace eng {

struct DesktopHostOptions {
    // False (a headless run): addresses are accepted and noted, no browser starts.
    bool startsBrowser = true;
    std::string opener = "xdg-open";  // started with the address as its one argument
    // The window asks for OpenGL ES 3.0 only: a desktop tries the phone's shaders this way
    // (MakeHost sets it from the product's GLES environment setting, e.g. GAME_GLES=1).
    bool gles = false;
};

class DesktopHost final : public Host {
public:
    explicit DesktopHost(DesktopHostOptions options = {});
    ~DesktopHost() override;

    // The app knows only once the window opened (or did not) whether a browser may start.
    void SetStartsBrowser(bool on) override { options_.startsBrowser = on; }
    bool PrefersGles() const override { return options_.gles; }

    const char* name() const override { return "desktop"; }
    // Collects the address openers that finished; turns the screen saver off or on once the
    // video system runs.
    void BeginFrame(Engine& engine) override;
    bool OpenAddress(const std::string& url, std::string& why) override;  // xdg-open (AddressOpener.h)
    NetworkReachability Reachability() override;                          // the network interfaces
    // By the XDG rules (DataDirectory.h), owner-only, and held by an advisory lock while the
    // game runs (InstanceLock.h).
    std::string DefaultDataDirectory(std::string_view dirName, std::string& why) override;
    bool PrepareDataDirectory(const std::string& dir, std::string& why) override;
    bool ClaimDataDirectory(const std::string& dir, std::string& why) override;
    void Vibrate(HapticKind kind) override;       // a controller's or haptic device's rumble
    std::string FontFile(bool bold) override;     // DejaVu Sans (FontFiles.h)
    std::string AssetDirectory() override;
    void KeepScreenAwake(bool on) override;       // the screen saver, off while on
    float DisplayDensity() override;              // the window's display DPI over 96

private:
    struct Parts;
    DesktopHostOptions options_;
    std::unique_ptr<Parts> parts_;
    bool wantAwake_ = false;
    bool appliedAwake_ = false;
    float loggedDensity_ = 0.f;
};

}  // namespace eng
