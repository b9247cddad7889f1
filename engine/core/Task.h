#pragma once
// engine::Task<T> — the result of an asynchronous operation, completed later on the main thread.
//
// A task is pending until its producer calls SetResult or SetException; continuations added with
// Then run on the main thread when it completes (at once when it already has). A default-made
// task is "none" (valid() is false): an operation that could not start returns one. Routines
// wait for a task with `co_await engine::WaitUntil{[t] { return t.IsCompleted(); }}`.
//
//   engine::Task<std::string> answer = Prompt::Show("Name", "Your name?", "player");
//   answer.Then([](const engine::Task<std::string>& t) { if (!t.IsFaulted()) Use(t.Result()); });
//
// Not thread-safe: producers on other threads hand their results to the main thread first.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Task {
 public:
  using Continuation = std::function<void(const Task&)>;

  /// A task that is none.
  Task() = default;
  /// A pending task.
  static Task Pending() {
    Task task;
    task.state_ = std::make_shared<State>();
    return task;
  }
  /// A task completed with `value`.
  static Task FromResult(T value) {
    Task task = Pending();
    task.SetResult(std::move(value));
    return task;
  }
  /// A task faulted with `error`.
  static Task FromException(std::exception_ptr error) {
    Task task = Pending();
    task.SetException(std::move(error));
    return task;
  }

  bool valid() const { return static_cast<bool>(state_); }
  explicit operator bool() const { return valid(); }
  bool IsCompleted() const { return state_ && (state_->value || state_->error); }
  bool IsFaulted() const { return state_ && state_->error; }

  /// The value; rethrows the failure of a faulted task; std::logic_error while pending or none.
  const T& Result() const {
    if (!IsCompleted()) throw std::logic_error("Task: the result was read before the task completed");
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }
  /// The failure of a faulted task, else null.
  std::exception_ptr Error() const { return state_ ? state_->error : nullptr; }

  /// Completes the task; a second completion is ignored.
  void SetResult(T value) {
    if (!state_ || IsCompleted()) return;
    state_->value = std::move(value);
    RunContinuations();
  }
  void SetException(std::exception_ptr error) {
    if (!state_ || IsCompleted() || !error) return;
    state_->error = std::move(error);
    RunContinuations();
  }

  /// Runs `continuation` when the task completes (at once when it has). Ignored on none.
  void Then(Continuation continuation) const {
    if (!state_ || !continuation) return;
    if (IsCompleted()) {
      continuation(*this);
    } else {
      state_->continuations.push_back(std::move(continuation));
    }
  }

 private:
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<Continuation> continuations;
  };

  void RunContinuations() {
    std::vector<Continuation> pending = std::move(state_->continuations);
    state_->continuations.clear();
    const Task self = *this;  // keeps the state alive while continuations run
    for (Continuation& continuation : pending) continuation(self);
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
