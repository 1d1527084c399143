#pragma once
// Timed routines as C++20 coroutines:
//
//   Routine Level_Generator::pWait() {
//       co_await WaitForSeconds{0.8f};   // game time: stands still at time scale 0
//       CreatePatches(true);
//   }
//   StartRoutine(pWait());
//
// `co_await NextFrame{}` waits one frame. A routine runs at once until its first wait.
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace eng {

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type {
        double resumeAt = 0.0;        // game time
        std::int64_t waitFrame = -1;  // frame the wait began in; resumes in a later frame

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace eng
