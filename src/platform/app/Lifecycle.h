#pragma once
// The application's lifecycle as the engine delivers it: focus lost and gained, hidden and
// shown. Hosts and backends post what their system reported (from any thread); the engine
// delivers it in the input phase of the next frame, in order, to every listener, even while
// it is suspended behind an advert.
//
// Sound pauses while the application has no focus, is hidden, or is interrupted (a
// full-screen advert covers it: AdSdk interrupts through here), and plays on when none of
// them holds. Everything else a game does about it (pausing a run) is the game's, through
// Subscribe.
#include <functional>
#include <mutex>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/host/Host.h"

namespace eng {

const char* LifecycleEventName(LifecycleEvent e);  // "focus lost", "focus gained", "hidden", "shown"

class Lifecycle : public Service {
public:
    using Listener = std::function<void(LifecycleEvent)>;

    explicit Lifecycle(Engine& engine);

    // Any thread. Delivered in the input phase of the next frame.
    void Post(LifecycleEvent e);

    // Listeners hear every delivered event in registration order; the id removes one again
    // (safe from inside a listener).
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    bool focused() const { return focused_; }
    bool visible() const { return visible_; }

    // A full-screen advert covers the game (on) or has gone (off): the engine is suspended
    // and sound paused meanwhile, exactly as when the application leaves the screen.
    void SetInterrupted(bool on);
    bool interrupted() const { return interrupted_; }

    void BeginFrame() override;
    // To the listeners only, as a playback hands on what the recording heard.
    void Deliver(LifecycleEvent e);

private:
    void ApplySound();

    Engine& engine_;
    std::mutex mutex_;
    std::vector<LifecycleEvent> posted_;      // guarded by mutex_
    std::vector<LifecycleEvent> delivering_;  // the game thread's copy
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool focused_ = true;
    bool visible_ = true;
    bool interrupted_ = false;
    bool suspendedByUs_ = false;
    bool soundPaused_ = false;
};

}  // namespace eng
