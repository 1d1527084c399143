#pragma once
// The engine: one world, its scheduler and scene list, the services, and the frame.
//
// A frame, in this order (Engine::Frame):
//   1. Input: the backend pumps its events, the host its own (Host::BeginFrame), then every
//      service's BeginFrame (input state, touch phases, the input script, lifecycle events);
//      then the frame tap, if any, records that input or replaces it and sets the frame's length.
//   2. Fixed steps: game time accumulates unscaled × timeScale; while a whole fixed step is
//      held, run one: pending Starts, every live behaviour's FixedUpdate, then every service's
//      AfterFixedStep (trigger detection and its enter/exit callbacks). No step runs at time
//      scale 0; at most kMaxFixedSteps run per frame.
//   3. Pending Starts, then every live behaviour's Update.
//   4. Timed routines and deferred calls that are due (game time).
//   5. Every live behaviour's LateUpdate.
//   6. Destroys requested this frame; then background-load work and a pending scene change;
//      then every service's EndFrame.
//   7. The backend renders and presents (windowed backends only).
//
// While the engine is suspended (a full-screen advert covers the game, as on a phone) a frame
// runs only phase 1, then every service's SuspendedFrame with the frame's real time, then
// phase 7. Real time passes (unscaled time, frame count); game time, fixed steps, behaviours,
// routines, destroys, scene changes and EndFrame stand still, so everything goes on exactly
// where it was when the engine resumes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Scenes.h"
#include "platform/core/World.h"
#include "platform/host/Host.h"

namespace eng {

class Engine;

// A subsystem that joins the frame loop. Services are made on first use, one per engine.
class Service {
public:
    virtual ~Service() = default;
    virtual void BeginFrame() {}
    virtual void AfterFixedStep() {}
    virtual void EndFrame() {}
    // Instead of the other phases while the engine is suspended.
    virtual void SuspendedFrame(float /*realSeconds*/) {}
};

// Where frames come from and go to: the headless loop or a window.
class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // True when frames reach a screen the player looks at (a window, a page's canvas).
    virtual bool presents() const { return false; }
    // Length of the next frame in unscaled seconds.
    virtual float NextFrameSeconds() = 0;
    virtual void PumpEvents(Engine&) {}
    virtual void Render(Engine&) {}
};

// Stands between the live devices and the game for a stretch of play (InputTape): a recording
// hears each frame's length and input, a playback supplies them.
class FrameTap {
public:
    virtual ~FrameTap() = default;
    // Once the input phase of a frame that runs (not suspended) is over: the length the frame
    // runs for, given the backend's.
    virtual float InputDone(float realSeconds) = 0;
};

struct EngineConfig {
    ProductNames product;          // title, data-directory name, variable prefix (the app's)
    // The window icon, kIconSize × kIconSize RGBA pixels; empty: the system's default.
    static constexpr int kIconSize = 64;
    std::vector<std::uint8_t> iconRgba;
    std::string dataDir;           // preferences, screenshots; empty: nothing is stored
    std::uint64_t seed = 0;
    bool seeded = false;
    std::string nowOverride;       // ISO 8601, fixes the UTC clock
    // UTF-8: the characters past ASCII that the game's texts use. A window makes their glyphs
    // in its first seconds with the ASCII ones, so none is first drawn (and uploaded) mid-run.
    std::string glyphsAhead;
};

class Engine {
public:
    static constexpr int kMaxFixedSteps = 8;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine behaviours run in. Asserts when there is none.
    static Engine& Current();
    static bool HasCurrent();

    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Scheduler& scheduler() { return world_.scheduler(); }
    const EngineConfig& config() const { return config_; }

    void SetBackend(Backend* backend) { backend_ = backend; }
    Backend* backend() const { return backend_; }
    // The host the app picked (MakeHost). It must outlive the engine, whose teardown still
    // saves through it.
    void SetHost(Host* host) { host_ = host; }
    Host& host();
    // A program that runs engines it hands no host (the tests, the benchmarks, the fuzz
    // targets) chooses once what they run on instead: each such engine then makes its own from
    // `make` when it first needs one. Anywhere else an engine with no host is a mistake, and the
    // first call that needs the host stops the program with a message that says so.
    using HostMaker = std::unique_ptr<Host> (*)();
    static void SetStandInHost(HostMaker make);

    // One frame of `unscaledSeconds`. Who drives the frames (a loop, a browser's animation
    // frames, a test) is the app's: the engine keeps no loop of its own.
    void Frame(float unscaledSeconds);

    // Checked after the input phase, so a close typed in this frame's input runs the frame whole.
    void SetSuspended(bool on) { suspended_ = on; }
    bool suspended() const { return suspended_; }

    // One tap at a time; nullptr takes it away.
    void SetFrameTap(FrameTap* tap) { tap_ = tap; }
    FrameTap* frameTap() const { return tap_; }
    // The game time held towards the next fixed step: part of where a stretch of play starts.
    double fixedStepCarry() const { return accumulator_; }
    void SetFixedStepCarry(double seconds) { accumulator_ = seconds; }

    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quit_; }
    int exitCode() const { return exitCode_; }

    // The service of type T (T must be constructible from Engine&), made on first use.
    template <class T> T& Get();
    template <class T> T* Find() const;

private:
    static int NextSlot();
    template <class T> static int SlotOf() {
        static const int slot = NextSlot();
        return slot;
    }

    EngineConfig config_;
    World world_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<Service>> slots_;
    std::vector<Service*> order_;  // creation order, for the frame hooks
    Backend* backend_ = nullptr;
    Host* host_ = nullptr;
    FrameTap* tap_ = nullptr;
    std::unique_ptr<Host> ownHost_;
    double accumulator_ = 0.0;
    bool quit_ = false;
    bool suspended_ = false;
    int exitCode_ = 0;
};

template <class T> T& Engine::Get() {
    int slot = SlotOf<T>();
    if (slot >= static_cast<int>(slots_.size())) slots_.resize(slot + 1);
    if (!slots_[slot]) {
        slots_[slot] = std::make_unique<T>(*this);
        order_.push_back(slots_[slot].get());
    }
    return static_cast<T&>(*slots_[slot]);
}

template <class T> T* Engine::Find() const {
    int slot = SlotOf<T>();
    if (slot >= static_cast<int>(slots_.size())) return nullptr;
    return static_cast<T*>(slots_[slot].get());
}

}  // namespace eng
