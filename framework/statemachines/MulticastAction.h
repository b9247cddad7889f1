#pragma once
// Orvane::MulticastAction<Args...> — a list of callbacks run together, as a state's enter, exit
// and update lists and the UI machine's screen and popup callbacks are.
//
//   state.enter += Bind<&Screen::Show>(screen);     // a method on its target
//   state.enter += Bind<&OnMenuEntered>();          // a static function
//   state.enter -= Bind<&Screen::Show>(screen);     // removes it again
//   state.enter.Invoke();
//
// The callbacks are the event bus's subscribers (Event<Args...>::Subscriber): two are equal when
// they have the same target and the same method, so a callback built anew removes the earlier one.
// The semantics differ from the event bus's, though, and are those of a multicast delegate:
//   - Invoke runs the callbacks present when it starts, in order, over a snapshot: adding or
//     removing during an invocation affects only later invocations (a removed callback still runs
//     in the invocation that was under way);
//   - the same callback added twice runs twice;
//   - removing removes the LAST equal occurrence; removing one that is absent does nothing;
//   - an empty list runs nothing.
// An exception from a callback ends the invocation and propagates; the list stays as it was.
// Invoke runs the list in place and copies nothing: only a change made while an invocation is
// under way hands that invocation a copy of the list as it was (so Invoke does not allocate in
// steady state, and a callback may remove itself or others while it runs). Main thread only;
// nothing is locked.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "framework/kernel/Event.h"

namespace Orvane {

template <class... Args>
class MulticastAction {
 public:
  using Callback = EventSubscriber<Args...>;

  MulticastAction() = default;
  MulticastAction(const MulticastAction&) = delete;
  MulticastAction& operator=(const MulticastAction&) = delete;

  /// Appends `callback`; the same one may be added many times.
  void Add(const Callback& callback) {
    Detach();
    callbacks.push_back(callback);
  }
  /// Removes the last entry equal to `callback`; nothing when there is none.
  void Remove(const Callback& callback);
  MulticastAction& operator+=(const Callback& callback) {
    Add(callback);
    return *this;
  }
  MulticastAction& operator-=(const Callback& callback) {
    Remove(callback);
    return *this;
  }
  /// Removes every callback.
  void Clear() {
    Detach();
    callbacks.clear();
  }

  /// Runs the callbacks present now, in order (see the snapshot rule above).
  void Invoke(detail::EventParam<Args>... parameters) const;
  void operator()(detail::EventParam<Args>... parameters) const { Invoke(parameters...); }

  /// The callbacks in invocation order.
  std::span<const Callback> GetCallbacks() const { return callbacks; }
  bool IsEmpty() const { return callbacks.empty(); }
  std::size_t Count() const { return callbacks.size(); }

 private:
  // One running invocation (on the caller's stack): what it runs, and the copy it runs once the
  // list changed under it.
  struct Invocation {
    const std::vector<Callback>* source;
    std::vector<Callback> copy;
    Invocation* outer;
  };

  // Before a change: every invocation still running the list itself gets a copy of it as it is.
  void Detach() {
    for (Invocation* running = invocations; running != nullptr; running = running->outer) {
      if (running->source != &callbacks) continue;
      running->copy = callbacks;
      running->source = &running->copy;
    }
  }

  std::vector<Callback> callbacks;
  mutable Invocation* invocations = nullptr;  // innermost first
};

template <class... Args>
void MulticastAction<Args...>::Remove(const Callback& callback) {
  const auto found = std::find(callbacks.rbegin(), callbacks.rend(), callback);
  if (found == callbacks.rend()) return;
  const auto index = std::distance(found, callbacks.rend()) - 1;
  Detach();
  callbacks.erase(callbacks.begin() + index);
}

template <class... Args>
void MulticastAction<Args...>::Invoke(detail::EventParam<Args>... parameters) const {
  if (callbacks.empty()) return;
  Invocation invocation{&callbacks, {}, invocations};
  invocations = &invocation;
  struct Release {
    const MulticastAction& action;
    ~Release() { action.invocations = action.invocations->outer; }
  } release{*this};
  // `source` is read anew for every callback: a change made by the previous one switched this
  // invocation to its copy, at the same position.
  for (std::size_t i = 0; i < invocation.source->size(); ++i) (*invocation.source)[i](parameters...);
}

}  // namespace Orvane
