/*
 * Sets up and tears down the one engine a process may run at a time, and drives its frame. The
 * constructor puts global state (time, statics, random seed, clock) at a known start, and the
 * destructor resets time and statics again, so engines can follow one another. Frame takes input
 * first, then either the short suspended path or fixed steps, updates, late updates, destroys and
 * scene changes, and renders last. Services take part through order_, which lists them in order of
 * creation.
 */
#include "platform/core/Engine.h"

#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/clock/Clock.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/Screen.h"

namespace eng {
namespace {
Engine* gCurrent = nullptr;
Engine::HostMaker gStandInHost = nullptr;
}

// A service type gets its number once per process, not per engine, so a later engine may have
// empty slots for types it has not used.
int Engine::NextSlot() {
    static std::atomic<int> next{0};
    return next++;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)), scenes_(world_) {
    if (gCurrent) {
        std::fprintf(stderr, "ERROR: a second engine was created while one is running\n");
        std::abort();
    }
    gCurrent = this;
    Time::Reset();
    // Resets come before the seed and clock below, so this engine's own settings are applied last.
    StaticReset::RunAll();
    Random::Seed(config_.seeded ? config_.seed : Random::EntropySeed());
    std::optional<DateTime> now;
    if (!config_.nowOverride.empty()) {
        now = DateTime::ParseIso8601(config_.nowOverride);
        if (!now) Log::Error("Ignoring the clock override '" + config_.nowOverride + "': not an ISO 8601 time");
    }
    // Also runs with no value, which clears an override left by an earlier engine.
    Clock::SetOverride(now);
}

Engine::~Engine() {
    // Objects go while gCurrent and the services still stand, since their teardown may use both,
    // as a sound source does to stop its voice.
    world_.DestroyAll();
    // Services go in reverse order of creation, after the objects that used them.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        for (auto& s : slots_)
            if (s.get() == *it) s.reset();
    }
    gCurrent = nullptr;
    Time::Reset();
    StaticReset::RunAll();
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::SetStandInHost(HostMaker make) { gStandInHost = make; }

Host& Engine::host() {
    if (host_) return *host_;
    if (!ownHost_) {
        if (!gStandInHost) {
            std::fprintf(stderr,
                         "ERROR: the engine was handed no host: the app hands it its build's (Engine::SetHost with "
                         "MakeHost), and a program of tests picks a stand-in (Engine::SetStandInHost)\n");
            std::abort();
        }
        ownHost_ = gStandInHost();
    }
    return *ownHost_;
}

void Engine::RequestQuit(int exitCode) {
    // The first request's exit code stands; later requests do not change it.
    if (!quit_) exitCode_ = exitCode;
    quit_ = true;
}

void Engine::Frame(float unscaled) {
    ++Time::frameCount;
    // 1. Input.
    if (backend_) backend_->PumpEvents(*this);
    host().BeginFrame(*this);
    Screen::Refresh(host());
    // Indexed rather than iterated: a hook may call Get for a new service, which grows order_ and
    // would invalidate iterators. The newcomer joins this same pass.
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->BeginFrame();

    if (suspended_) {
        Time::unscaledDeltaTime = unscaled;
        // Zero game time, and accumulator_ is left alone, so the carry towards the next fixed step
        // survives the suspension.
        Time::deltaTime = 0.f;
        Time::unscaledTime += unscaled;
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->SuspendedFrame(unscaled);
        if (backend_) backend_->Render(*this);
        return;
    }

    // Must come before any time is set: the tap may replace the frame's length, and everything
    // below uses the result.
    if (tap_) unscaled = tap_->InputDone(unscaled);
    float scale = Time::timeScale;
    Time::unscaledDeltaTime = unscaled;
    Time::deltaTime = unscaled * scale;
    Time::unscaledTime += unscaled;

    // 2. Fixed steps.
    accumulator_ += static_cast<double>(unscaled) * scale;
    int steps = 0;
    if (scale > 0.f) {
        world_.RunStarts();
        // The small allowance keeps rounding from delaying a step that is due. With a fixed step
        // of 0.02 s and nothing carried, a 0.05 s frame runs two steps and carries 0.01 s.
        while (accumulator_ + 1e-9 >= Time::fixedDeltaTime && steps < kMaxFixedSteps) {
            accumulator_ -= Time::fixedDeltaTime;
            ++steps;
            Time::inFixedStep = true;
            // Code in a fixed step reads the step's length as deltaTime; the frame's own is put
            // back after each step.
            Time::deltaTime = Time::fixedDeltaTime;
            world_.RunFixedUpdate();
            for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->AfterFixedStep();
            Time::inFixedStep = false;
            Time::deltaTime = unscaled * scale;
        }
        // A frame far longer than the cap drops the backlog instead of spiralling.
        if (steps == kMaxFixedSteps && accumulator_ > Time::fixedDeltaTime) accumulator_ = 0.0;
    }
    // Advances after the fixed steps, so they still see the previous frame's time.
    Time::time += Time::deltaTime;

    // 3. Update.
    world_.RunStarts();
    world_.RunUpdate();
    // 4. Routines and deferred calls.
    world_.scheduler().Tick();
    // 5. Late update.
    world_.RunLateUpdate();
    // 6. Destroys, background load, scene change.
    world_.FlushDestroys();
    scenes_.EndFrame();
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i]->EndFrame();
    // 7. Render.
    if (backend_) backend_->Render(*this);
}

}  // namespace eng
