// Picks the C++20 coroutine header of whichever standard library we build with:
// g++ has <coroutine>, emscripten's libc++ 13 only <experimental/coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace qb::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace qb::coro
#else
#include <experimental/coroutine>
namespace qb::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace qb::coro
#endif
