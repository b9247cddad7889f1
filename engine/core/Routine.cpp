/*
 * Owns a coroutine frame through Routine and translates each co_await into wait data on the
 * promise, which then suspends for its resumer to read. Reading the clock needs an active world.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Overwriting the handle without this would leak the frame held so far.
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  readyFrame = World::Active().clock().frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  const Clock& clock = World::Active().clock();
  wait = w.realtime ? WaitKind::RealSeconds : WaitKind::Seconds;
  resumeAt = (w.realtime ? clock.unscaledTime : clock.time) + static_cast<double>(w.seconds);
  // At frame 7, even a wait of 0 seconds records frame 8.
  readyFrame = clock.frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  until = std::move(w.condition);
  readyFrame = World::Active().clock().frameCount + 1;
  return {};
}

}  // namespace engine
