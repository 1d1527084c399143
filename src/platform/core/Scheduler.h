#pragma once
// Deferred calls and timed routines. Both wait in game time (Time::time), so they stand still
// while the time scale is 0; the frame loop resumes what is due once per frame, after the updates.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace eng {

class Behaviour;
class SceneObject;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // owner may be null for engine-owned calls (see target).
    void Invoke(Behaviour* owner, std::string_view name, float seconds, std::function<void()> call,
                SceneObject* target = nullptr);
    void CancelInvoke(const Behaviour* owner, std::string_view name = {});
    bool IsInvoking(const Behaviour* owner, std::string_view name = {}) const;

    RoutineId StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Behaviour* owner);
    bool IsRunning(RoutineId id) const;
    int routineCount() const;
    int invokeCount() const;

    // The owner (or the target object) is going away: drop everything that refers to it.
    void ForgetOwner(const Behaviour* owner);
    void ForgetTarget(const SceneObject* target);

    // Frame phase: resume due routines, run due deferred calls.
    void Tick();
    void Clear();

private:
    struct Call {
        Behaviour* owner;
        SceneObject* target;
        std::string name;
        double due;
        std::uint64_t seq;
        std::function<void()> fn;
        bool cancelled;
    };
    struct Running {
        RoutineId id;
        Behaviour* owner;
        Routine::Handle handle;
    };

    // Resumes h once; returns false when the routine has finished (and destroys it).
    static bool Step(Routine::Handle h);

    std::vector<Call> calls_;
    std::vector<Call> due_;  // reused per tick
    std::vector<Running> routines_;
    std::uint64_t nextSeq_ = 1;
    RoutineId nextRoutine_ = 1;
    bool ticking_ = false;
};

}  // namespace eng
