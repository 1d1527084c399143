#pragma once
// The browser host (WebAssembly build): a new tab with noopener for addresses, the browser's
// online state and connection type for reachability, a data directory on the browser's
// persistent storage (IndexedDB behind the file system, copied back after every committed
// change), the vibration call, the screen wake lock, and lifecycle from page visibility and
// window focus. The device's motion sensor and the browser's back gesture arrive here too,
// and go to the input system as the accelerometer and the Escape key.
//
// The browser's side is WebHost.js, linked into the page's script.
#include <string>
#include <vector>

#include "platform/host/Host.h"

namespace eng {

class WebHost final : public Host {
public:
    WebHost();

    // The frame the page asks for at once when it is being hidden, so that the game hears of
    // it (pauses, saves) before the browser stops the animation frames.
    using FrameRunner = void (*)(void* arg);
    void SetFrameRunner(FrameRunner run, void* arg);

    // From now on nothing is copied to the browser's storage: a visit whose files must not
    // outlive it, nor reach what the browser keeps for the page.
    void KeepNothing();

    const char* name() const override { return "web"; }
    // Hands on what the page reported since the last frame: lifecycle, back gestures, motion
    // readings, a refused storage.
    void BeginFrame(Engine& engine) override;
    bool OpenAddress(const std::string& url, std::string& why) override;  // a new tab, noopener
    NetworkReachability Reachability() override;  // navigator.onLine and the connection type
    // Under the browser's persistent storage; one tab at a time writes it.
    std::string DefaultDataDirectory(std::string_view dirName, std::string& why) override;
    bool PrepareDataDirectory(const std::string& dir, std::string& why) override;
    bool ClaimDataDirectory(const std::string& dir, std::string& why) override;
    void MakeDurable() override;  // copies the files back to IndexedDB
    void Vibrate(HapticKind kind) override;
    std::string FontFile(bool bold) override;
    std::string AssetDirectory() override;
    void KeepScreenAwake(bool on) override;
    // The canvas's pixels per CSS pixel. The page keeps the canvas clear of the notch and the
    // rounded corners itself (page.css), so the game's safe area is the whole canvas.
    float DisplayDensity() override;
    // To the clipboard; "Link copied", or the link itself where the browser refuses.
    bool CanShareLinks() const override { return true; }
    void CopyLink(const std::string& query) override;
    // The page's visibility and focus come from here, in time for a page being hidden (which
    // gets no more animation frames).
    bool ReportsLifecycle() const override { return true; }
    // WebGL 2 is OpenGL ES 3.0.
    bool PrefersGles() const override { return true; }

private:
    void TakeLink(Engine& engine);
    std::vector<char> linkBuffer_;  // the browser's answer to a link copied, made on first use
    bool backHeld_ = false;  // the Escape key went down for a back gesture last frame
    bool motionSeen_ = false;
    bool keepNothing_ = false;
};

}  // namespace eng
