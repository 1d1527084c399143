#pragma once
// The coroutine types from whichever header the standard library has: <coroutine> on current
// libraries, <experimental/coroutine> on the older one the web toolchain ships (the compiler
// accepts either under C++20, and the types behave the same).
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#else
#error "this standard library has no coroutine support"
#endif
