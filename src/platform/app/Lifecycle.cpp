#include "platform/app/Lifecycle.h"

#include "platform/audio/Audio.h"
#include "platform/input/InputTape.h"
#include "platform/log/Log.h"

namespace eng {

const char* LifecycleEventName(LifecycleEvent e) {
    switch (e) {
        case LifecycleEvent::FocusLost: return "focus lost";
        case LifecycleEvent::FocusGained: return "focus gained";
        case LifecycleEvent::Hidden: return "hidden";
        case LifecycleEvent::Shown: return "shown";
    }
    return "?";
}

Lifecycle::Lifecycle(Engine& engine) : engine_(engine) {
    posted_.reserve(16);
    delivering_.reserve(16);
    listeners_.reserve(8);
}

void Lifecycle::Post(LifecycleEvent e) {
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(e);
}

int Lifecycle::Subscribe(Listener listener) {
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void Lifecycle::Unsubscribe(int id) {
    // Emptied, not erased: it may be the one running now. Empty entries go at the next delivery.
    for (Entry& e : listeners_)
        if (e.id == id) e.call = nullptr;
}

void Lifecycle::SetInterrupted(bool on) {
    if (on == interrupted_) return;
    interrupted_ = on;
    if (on) {
        // Remembered so that the end of the interruption resumes the engine only if it was running
        // before; one that was already suspended stays so.
        suspendedByUs_ = !engine_.suspended();
        engine_.SetSuspended(true);
    } else {
        if (suspendedByUs_) engine_.SetSuspended(false);
        suspendedByUs_ = false;
    }
    ApplySound();
}

void Lifecycle::ApplySound() {
    // One reason is enough to pause: focus gained while still hidden leaves the sound paused.
    bool pause = !focused_ || !visible_ || interrupted_;
    if (pause == soundPaused_) return;
    soundPaused_ = pause;
    engine_.Get<AudioSystem>().PauseAll(pause);
}

void Lifecycle::BeginFrame() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (posted_.empty()) return;
        delivering_.swap(posted_);
    }
    std::erase_if(listeners_, [](const Entry& e) { return !e.call; });
    for (LifecycleEvent e : delivering_) {
        // A system may report one change twice (a window minimised is hidden too, one restored
        // is shown): the log notes a change of state once. Listeners hear every report.
        bool& state = e == LifecycleEvent::FocusLost || e == LifecycleEvent::FocusGained ? focused_ : visible_;
        const bool on = e == LifecycleEvent::FocusGained || e == LifecycleEvent::Shown;
        if (state != on) Log::Info(std::string("Application ") + LifecycleEventName(e));
        state = on;
        ApplySound();
        // A playback's game hears the recording's events, not the viewer's.
        if (InputTape* tape = engine_.Find<InputTape>()) {
            if (tape->holdsLive()) continue;
            tape->Lifecycle(e);
        }
        Deliver(e);
    }
    delivering_.clear();
}

void Lifecycle::Deliver(LifecycleEvent e) {
    // By index: a listener may subscribe another, which hears only later events.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (listeners_[i].call) listeners_[i].call(e);
}

}  // namespace eng
