#include "platform/host/web/WebHost.h"

#include <emscripten.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/app/Lifecycle.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/ui/Notices.h"

// WebHost.js.
extern "C" {
void web_host_start();
int web_host_next_lifecycle();
int web_host_take_back();
int web_host_motion(float* xyz);
int web_host_network();
int web_host_take_storage_refusal();
float web_host_density();
int web_host_open(const char* url);
const char* web_host_data_root();
const char* web_host_asset_root();
void web_host_sync();
int web_host_owns_data();
void web_host_keep_nothing();
void web_host_vibrate(int on1, int off1, int on2, int off2, int on3);
void web_host_keep_awake(int on);
void web_host_copy_link(const char* query);
int web_host_take_link(char* out, int size);
}

namespace eng {
namespace {

// Kept outside the class because the exported function receives no object. A later SetFrameRunner
// replaces the pair for the whole program.
WebHost::FrameRunner gRunFrame = nullptr;
void* gRunFrameArg = nullptr;

constexpr float kStandardGravity = 9.80665f;
constexpr float kStorageRefusedSeconds = 10.f;
constexpr float kLinkCopiedSeconds = 4.f;
constexpr float kLinkShownSeconds = 30.f;
// A recording's text is capped well below this; the page's address adds little.
constexpr int kMaxLinkBytes = 300 * 1024;
constexpr const char* kLinkCopiedText = "Link copied";
constexpr const char* kStorageRefusedText =
    "This browser keeps no saved games for this page (private browsing, or no space): your progress lasts until "
    "the page closes.";

}  // namespace
}  // namespace eng

// Called by WebHost.js while the page is being hidden.
extern "C" EMSCRIPTEN_KEEPALIVE void web_host_run_frame() {
    // Does nothing until a runner has been set.
    if (eng::gRunFrame) eng::gRunFrame(eng::gRunFrameArg);
}

namespace eng {

WebHost::WebHost() { web_host_start(); }

void WebHost::SetFrameRunner(FrameRunner run, void* arg) {
    gRunFrame = run;
    gRunFrameArg = arg;
}

void WebHost::BeginFrame(Engine& engine) {
    for (int e; (e = web_host_next_lifecycle()) >= 0;) {
        static constexpr LifecycleEvent kEvents[] = {LifecycleEvent::FocusLost, LifecycleEvent::FocusGained,
                                                     LifecycleEvent::Hidden, LifecycleEvent::Shown};
        if (e < 4) engine.Get<Lifecycle>().Post(kEvents[e]);
    }
    if (web_host_take_storage_refusal())
        engine.Get<Notices>().Post("storage-refused", kStorageRefusedText, kStorageRefusedSeconds);
    TakeLink(engine);
    InputSystem& input = engine.Get<InputSystem>();
    // A back gesture is a press of Escape: down for one frame, up the next.
    if (backHeld_) {
        input.InjectKey(KeyCode::Escape, false);
        backHeld_ = false;
    } else if (web_host_take_back()) {
        input.InjectKey(KeyCode::Escape, true);
        backHeld_ = true;
    }
    float xyz[3];
    if (web_host_motion(xyz)) {
        if (!motionSeen_) {
            // A motion sensor means a phone or tablet: the game steers by tilt.
            motionSeen_ = true;
            input.SetMotionSensorFound(true);
            Log::Info("Motion sensor found: the browser's device motion");
        }
        // The browser reports m/s² in the screen's frame with gravity pulling down; the game
        // reads g with the sign the player feels (lying flat: 0, 0, -1).
        input.InjectAccelerometer(Vec3(-xyz[0], -xyz[1], -xyz[2]) / kStandardGravity);
    }
}

void WebHost::CopyLink(const std::string& query) {
    // The page's answer comes back through this buffer; a visit that never shares never makes it.
    if (linkBuffer_.empty()) linkBuffer_.resize(kMaxLinkBytes);
    web_host_copy_link(query.c_str());
}

void WebHost::TakeLink(Engine& engine) {
    if (linkBuffer_.empty()) return;  // nothing was ever copied: nothing to ask the page
    const int result = web_host_take_link(linkBuffer_.data(), kMaxLinkBytes);
    if (result == 0) return;
    const std::string link(linkBuffer_.data());
    if (result == 1) {
        Log::Info("Link copied (" + std::to_string(link.size()) + " characters)");
        engine.Get<Notices>().Post("share", kLinkCopiedText, kLinkCopiedSeconds);
        return;
    }
    // No clipboard for the page (refused, or not offered): the link itself, for the player to
    // copy by hand.
    Log::Info("The browser refused the clipboard; the link: " + link);
    engine.Get<Notices>().Post("share", link, kLinkShownSeconds);
}

bool WebHost::OpenAddress(const std::string& url, std::string& why) {
    if (!web_host_open(url.c_str())) {
        why = "the browser opens only http and https addresses";
        return false;
    }
    return true;
}

NetworkReachability WebHost::Reachability() {
    switch (web_host_network()) {
        case 0: return NetworkReachability::NotReachable;
        case 1: return NetworkReachability::ReachableViaCarrierDataNetwork;
        default: return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
}

std::string WebHost::DefaultDataDirectory(std::string_view dirName, std::string& /*why*/) {
    return std::string(web_host_data_root()) + "/" + std::string(dirName);
}

bool WebHost::PrepareDataDirectory(const std::string& dir, std::string& why) {
    namespace fs = std::filesystem;
    // The error_code overloads report failure through ec instead of throwing.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        why = "cannot create it: " + ec.message();
        return false;
    }
    const fs::path probe = fs::path(dir) / ".write-check";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is removed.
    bool wrote = static_cast<bool>(std::ofstream(probe) << 'x');
    fs::remove(probe, ec);
    if (!wrote) why = "cannot write to it";
    return wrote;
}

bool WebHost::ClaimDataDirectory(const std::string& /*dir*/, std::string& why) {
    // A visit that keeps nothing has a store of its own: another tab's lock is not about it.
    if (keepNothing_ || web_host_owns_data()) return true;
    why = "another tab of this page holds it";
    return false;
}

void WebHost::MakeDurable() { web_host_sync(); }

void WebHost::KeepNothing() {
    keepNothing_ = true;
    web_host_keep_nothing();
}

void WebHost::Vibrate(HapticKind kind) {
    // Milliseconds on, off, on...: a tap for the light kinds, a pattern for the outcomes.
    switch (kind) {
        case HapticKind::Selection: return web_host_vibrate(10, 0, 0, 0, 0);
        case HapticKind::SoftImpact: return web_host_vibrate(15, 0, 0, 0, 0);
        case HapticKind::MediumImpact: return web_host_vibrate(30, 0, 0, 0, 0);
        // The middle number is the pause: 20 ms on, 60 off, 20 on, 100 ms in total.
        case HapticKind::Success: return web_host_vibrate(20, 60, 20, 0, 0);
        case HapticKind::Warning: return web_host_vibrate(40, 80, 40, 0, 0);
        // The only kind that uses all five numbers: three pulses of 50 ms with two pauses of 60,
        // 270 ms in total.
        case HapticKind::Failure: return web_host_vibrate(50, 60, 50, 60, 50);
    }
}

// Returns an empty string when the file is absent. A missing bold face does not fall back to the
// regular one here, unlike on the desktop.
std::string WebHost::FontFile(bool bold) {
    std::string file = AssetDirectory() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    std::error_code ec;
    // With ec passed in, a failed lookup counts as a missing file and does not throw.
    return std::filesystem::exists(file, ec) ? file : std::string();
}

std::string WebHost::AssetDirectory() { return web_host_asset_root(); }

void WebHost::KeepScreenAwake(bool on) { web_host_keep_awake(on ? 1 : 0); }

float WebHost::DisplayDensity() { return web_host_density(); }

std::unique_ptr<Host> MakeHost(const ProductNames& /*product*/) { return std::make_unique<WebHost>(); }

}  // namespace eng
