#pragma once
// The host: everything the operating system (or the browser) gives the game, behind one
// interface. The app makes the host of its build (MakeHost) beside the backend and hands both to
// the engine (Engine::SetHost, Engine::SetBackend); nothing else in the engine reaches the system.
//
// Implementations: one folder of platform/host/ per platform — desktop/ (Linux), web/ (the
// browser), test/ (a program on the test double) — of which the build's host variable compiles
// exactly one, and TestHost (headless tests: records what it was asked, answers what a test
// sets), which every build has. A new platform is one new folder here that defines MakeHost,
// with a Host.cmake beside it for the system libraries it links, and the line in CMakeLists.txt
// that picks it by default for its toolchain; no other engine file changes. What differs between
// platforms beyond the calls below (the advertising network, who reports the lifecycle, the GL
// flavour) is asked of the host too.
//
// Every call comes from the game thread. A host whose system calls back from its own threads
// (a browser, a phone's activity) hands those calls to the engine through Lifecycle::Post,
// which may be called from any thread.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/AdNetwork.h"

namespace eng {

class Engine;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// One haptic pulse of a kind, as a phone's feedback generator offers them.
enum class HapticKind { Selection, Success, Warning, Failure, MediumImpact, SoftImpact };

// What the application's window or tab went through. The engine delivers them in the input
// phase of the frame after they happened (Lifecycle, platform/app/Lifecycle.h).
enum class LifecycleEvent { FocusLost, FocusGained, Hidden, Shown };

// The edges of the screen that notches, rounded corners and system bars cover, in dp.
struct SafeAreaInsets {
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
};

// Names a product gives the engine; the engine itself names nothing (see EngineConfig).
struct ProductNames {
    std::string title;        // the window or tab title
    std::string dataDirName;  // the folder of the player's files in the per-user data directory
    std::string envPrefix;    // prefix of the environment settings, e.g. "GAME_" (GAME_ADS_APP_ID)
};

class Host {
public:
    virtual ~Host() = default;
    // For the log ("desktop", "test", "web").
    virtual const char* name() const = 0;

    // Called once per frame in the input phase, after the backend's events: a host posts the
    // lifecycle events its system reported (Lifecycle::Post) and does its own housekeeping.
    virtual void BeginFrame(Engine& /*engine*/) {}

    // Opens `url` in the player's browser. The engine has checked it is a plain http or https
    // address; a host starts no shell. False, with the reason in `why`, when nothing opened.
    virtual bool OpenAddress(const std::string& url, std::string& why) = 0;

    // The network as the system reports it. Asked at most about once a second.
    virtual NetworkReachability Reachability() = 0;

    // The per-user directory for the player's files, `dirName` inside the platform's data
    // directory. Empty, with the reason in `why`, when the platform gives none.
    virtual std::string DefaultDataDirectory(std::string_view dirName, std::string& why) = 0;
    // Creates `dir` if needed (owner-only) and proves a file can be written there. False,
    // with the reason in `why`, when the game could not keep the player's files there.
    virtual bool PrepareDataDirectory(const std::string& dir, std::string& why) = 0;
    // Makes this process the one writer of `dir` for as long as the host lives. False, with the
    // reason in `why`, when another copy of the game already is: that one's progress must not be
    // overwritten by this one's. A platform that cannot tell answers true.
    virtual bool ClaimDataDirectory(const std::string& /*dir*/, std::string& /*why*/) { return true; }
    // Makes what was written to the data directory survive the app being closed. The engine
    // calls it after every committed preferences change. A no-op where files are on a disk.
    virtual void MakeDurable() {}

    // A haptic pulse for a real device where there is one. The engine records every pulse;
    // whether the player wants them is the game's setting, checked before it asks.
    virtual void Vibrate(HapticKind /*kind*/) {}

    // The UI font file (a regular or a bold face); empty when there is none.
    virtual std::string FontFile(bool bold) = 0;
    // The directory read-only assets come from (ends without '/'); empty when the game has none.
    virtual std::string AssetDirectory() = 0;

    // Keeps the screen from dimming or locking while on (the game's never-sleep setting).
    virtual void KeepScreenAwake(bool /*on*/) {}

    // The screen's pixels per density-independent unit (dp): 1 on a 96-DPI desktop, the ratio of
    // the canvas's pixels to CSS pixels in a browser. The UI sizes its touch targets and text in
    // dp, so a phone's finger gets the same room whatever its pixel count. Asked once a frame.
    virtual float DisplayDensity() { return 1.f; }
    // What the system covers at the screen's edges; the UI lays nothing out under it.
    virtual SafeAreaInsets SafeArea() { return {}; }

    // A link to this very page with `query` as its address's query, for the player to send on:
    // where the host is a page (a browser), it goes to the clipboard and the player is told.
    virtual bool CanShareLinks() const { return false; }
    virtual void CopyLink(const std::string& /*query*/) {}

    // False in a run nobody watches (headless, a benchmark): OpenAddress then accepts and notes
    // an address and starts no browser. The app says so once it knows whether a window opened.
    virtual void SetStartsBrowser(bool /*on*/) {}

    // True when the host posts focus and visibility itself (a browser, in time for a page
    // being hidden); the window then posts none of its own, so none arrives twice.
    virtual bool ReportsLifecycle() const { return false; }
    // True where the system's GL is OpenGL ES 3.0 (WebGL 2, a phone) or the player asked to try
    // it; the window then asks for no desktop OpenGL context.
    virtual bool PrefersGles() const { return false; }

    // The platform's advertising network, its callbacks pushed into `queue`; null where the
    // platform has none, and the engine's stand-in (StandInAdNetwork.h) plays one. Asked once,
    // when the advertising service starts.
    virtual std::unique_ptr<AdNetwork> MakeAdNetwork(AdCallbackQueue& /*queue*/) { return nullptr; }
};

// The host of this build: defined once, in the folder of platform/host/ that the build's host
// variable picks. `product` gives the names it files the player's things under and the prefix
// of the environment settings it reads.
std::unique_ptr<Host> MakeHost(const ProductNames& product);

}  // namespace eng
