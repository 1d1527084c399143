/*
 * Runs delayed calls and coroutines against game time. Invoke and StartRoutine add entries, the
 * awaiters write into a routine's promise when it may go on, and Tick resumes or calls whatever is
 * due. Stopping and cancelling only mark entries, since they may be called from code that Tick
 * itself is running; Tick removes the marked ones when no loop is walking that list.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace eng {

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    h.promise().resumeAt = Time::time + static_cast<double>(seconds);
    // Tick wants a later frame as well as the time, so a wait of 0 seconds still gives up the rest
    // of this frame.
    h.promise().waitFrame = Time::frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    // A resume time of 0 has always been reached, so the frame count alone decides and the routine
    // goes on even while game time stands still.
    h.promise().resumeAt = 0.0;
    h.promise().waitFrame = Time::frameCount;
}

Scheduler::Scheduler() {
    calls_.reserve(64);
    due_.reserve(64);
    routines_.reserve(64);
}

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    calls_.clear();
}

void Scheduler::Invoke(Behaviour* owner, std::string_view name, float seconds, std::function<void()> call,
                       SceneObject* target) {
    // A negative delay counts as zero.
    double due = Time::time + std::max(0.0, static_cast<double>(seconds));
    calls_.push_back(Call{owner, target, std::string(name), due, nextSeq_++, std::move(call), false});
}

// An empty name matches all of the owner's calls. due_ is marked too, so a call running in Tick
// can cancel another that is due in the same tick.
void Scheduler::CancelInvoke(const Behaviour* owner, std::string_view name) {
    for (auto& c : calls_)
        if (c.owner == owner && (name.empty() || c.name == name)) c.cancelled = true;
    for (auto& c : due_)
        if (c.owner == owner && (name.empty() || c.name == name)) c.cancelled = true;
}

// Looks only at waiting calls: one that Tick has already moved to due_ no longer counts.
bool Scheduler::IsInvoking(const Behaviour* owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && (name.empty() || c.name == name);
    });
}

int Scheduler::invokeCount() const {
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

bool Scheduler::Step(Routine::Handle h) {
    h.resume();
    if (h.done()) {
        h.destroy();
        return false;
    }
    return true;
}

RoutineId Scheduler::StartRoutine(Behaviour* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    // Ids count up from 1, so 0 can stand for "nothing was started".
    if (!h) return 0;
    // A routine that ends in its first step still gets an id, but it is not stored, so IsRunning
    // is false for it.
    RoutineId id = nextRoutine_++;
    // Run at once up to the first wait, as a caller expects from "start".
    if (!Step(h)) return id;
    routines_.push_back(Running{id, owner, h});
    return id;
}

void Scheduler::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id && r.handle) {
            r.handle.destroy();
            // The entry stays with an empty handle, so the indices of a Tick in progress do not
            // shift; Tick erases it after its loop.
            r.handle = {};
        }
}

void Scheduler::StopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r.owner == owner && r.handle) {
            r.handle.destroy();
            r.handle = {};
        }
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const Running& r) { return r.id == id && r.handle; });
}

int Scheduler::routineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const Running& r) { return bool(r.handle); }));
}

void Scheduler::ForgetOwner(const Behaviour* owner) {
    StopRoutines(owner);
    CancelInvoke(owner);
}

void Scheduler::ForgetTarget(const SceneObject* target) {
    for (auto& c : calls_)
        if (c.target == target) c.cancelled = true;
    for (auto& c : due_)
        if (c.target == target) c.cancelled = true;
}

void Scheduler::Tick() {
    // A nested Tick would clear due_ while the outer one is still walking it.
    if (ticking_) return;
    ticking_ = true;

    // Routines first, in the order they were started. New ones started while resuming are
    // appended and wait for a later frame: their first wait began in this frame.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // Copied out, because the resumed routine may start others and make routines_ reallocate.
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        auto& p = h.promise();
        // WaitForSeconds of 0.5 at time 2.0 in frame 100 resumes at the first Tick from frame 101
        // on whose time is at least 2.5.
        if (p.waitFrame >= Time::frameCount || Time::time < p.resumeAt) continue;
        if (!Step(h)) routines_[i].handle = {};
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Running& r) { return !r.handle; }),
                    routines_.end());

    // Deferred calls that are due, earliest first; calls scheduled by them wait for a later tick.
    due_.clear();
    for (auto& c : calls_)
        if (!c.cancelled && Time::time >= c.due) {
            due_.push_back(std::move(c));
            // Marks the moved-from entry so that the erase below drops it.
            c.cancelled = true;
        }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }),
                 calls_.end());
    std::sort(due_.begin(), due_.end(), [](const Call& a, const Call& b) {
        // Equal times fall back to the order of the Invoke calls, which std::sort alone would not
        // keep.
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (std::size_t i = 0; i < due_.size(); ++i) {
        if (due_[i].cancelled) continue;
        due_[i].cancelled = true;
        if (due_[i].fn) due_[i].fn();
    }
    due_.clear();
    ticking_ = false;
}

}  // namespace eng
