#pragma once
// Routines: C++20 coroutines resumed once per frame by the world.
//
//   engine::Routine Blink(Renderer& r) {
//     while (true) {
//       r.visible = !r.visible;
//       co_await engine::WaitSeconds{0.5f};
//     }
//   }
//   component.StartRoutine(Blink(renderer));
//
// Awaitables: NextFrame (resume next frame), WaitSeconds (scaled time, or real time with
// `realtime`), WaitUntil (resume in the first frame the condition holds). A routine belongs to the
// component that started it and stops with it; an exception thrown inside a routine propagates
// out of the frame that resumed it.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class Component;

struct NextFrame {};
struct WaitSeconds {
  float seconds = 0.0f;
  bool realtime = false;
};
struct WaitUntil {
  std::function<bool()> condition;
};

/// Identifies a started routine; 0 is no routine.
using RoutineHandle = std::uint64_t;

class Routine {
 public:
  enum class WaitKind : std::uint8_t { None, NextFrame, Seconds, RealSeconds, Until };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    std::int64_t readyFrame = 0;   // for NextFrame: the earliest frame to resume in
    double resumeAt = 0.0;         // for the timed waits
    std::function<bool()> until;   // for WaitUntil
    std::exception_ptr failure;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { failure = std::current_exception(); }

    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitUntil w);
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Takes ownership of the coroutine frame away from this object.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
