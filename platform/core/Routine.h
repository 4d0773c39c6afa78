// Frame routines: C++20 coroutines owned by a component that read like the sequence
// they perform: `co_await WaitSeconds{0.3f}; Play(...); co_await NextFrame{};`.
// The engine resumes them once per frame, after Update; a routine ends with its owner's
// destruction, when the owner's node goes inactive, or when stopped through its handle.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Coro.h"

namespace qb {

class Routine {
 public:
  enum class Wait { None, Frame, Seconds, Until };

  struct promise_type {
    Wait wait = Wait::None;
    double seconds = 0.0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : _h(h) {}
  Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(_h); }
  bool Done() const { return !_h || _h.done(); }
  void Resume() {
    if (_h && !_h.done()) {
      _h.promise().wait = Wait::None;
      _h.resume();
    }
  }
  promise_type& Promise() { return _h.promise(); }

 private:
  void Reset() {
    if (_h) _h.destroy();
    _h = {};
  }
  Handle _h;
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
  void await_resume() const noexcept {}
};

// Resumes on the first frame at which at least `seconds` of game time have passed
// since the wait began.
struct WaitSeconds {
  float seconds = 0.0f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    h.promise().wait = Routine::Wait::Seconds;
    h.promise().seconds = seconds;
  }
  void await_resume() const noexcept {}
};

// Resumes on the first frame at which the predicate holds (checked once per frame).
struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate && predicate(); }
  void await_suspend(Routine::Handle h) const {
    h.promise().wait = Routine::Wait::Until;
    h.promise().until = predicate;
  }
  void await_resume() const noexcept {}
};

// Names one started routine so that it can be stopped; 0 is "none".
using RoutineHandle = std::uint64_t;

}  // namespace qb
