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
// The snapshot lives in storage shared by all lists of the same signature and reused from call to
// call (a nested invocation stacks above the one that runs it), so Invoke does not allocate once
// that storage has grown to the deepest nesting seen. Main thread only; nothing is locked.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "framework/kernel/Event.h"

namespace Orvane {

template <class... Args>
class MulticastAction {
 public:
  using Callback = EventSubscriber<Args...>;

  MulticastAction() = default;

  /// Appends `callback`; the same one may be added many times.
  void Add(const Callback& callback) { callbacks.push_back(callback); }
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

  /// Runs the callbacks present now, in order (see the snapshot rule above).
  void Invoke(detail::EventParam<Args>... parameters) const;
  void operator()(detail::EventParam<Args>... parameters) const { Invoke(parameters...); }

  /// The callbacks in invocation order.
  std::span<const Callback> GetCallbacks() const { return callbacks; }
  bool IsEmpty() const { return callbacks.empty(); }
  std::size_t Count() const { return callbacks.size(); }
  void Clear() { callbacks.clear(); }

 private:
  static std::vector<Callback>& Snapshots() {
    static std::vector<Callback> snapshots;
    return snapshots;
  }

  std::vector<Callback> callbacks;
};

template <class... Args>
void MulticastAction<Args...>::Remove(const Callback& callback) {
  const auto found = std::find(callbacks.rbegin(), callbacks.rend(), callback);
  if (found == callbacks.rend()) return;
  callbacks.erase(std::next(found).base());
}

template <class... Args>
void MulticastAction<Args...>::Invoke(detail::EventParam<Args>... parameters) const {
  const std::size_t count = callbacks.size();
  if (count == 0) return;
  if (count == 1) {
    const Callback only = callbacks[0];  // a copy: the callback may remove itself
    only(parameters...);
    return;
  }
  std::vector<Callback>& snapshots = Snapshots();
  const std::size_t base = snapshots.size();
  snapshots.insert(snapshots.end(), callbacks.begin(), callbacks.end());
  struct Release {
    std::vector<Callback>& snapshots;
    std::size_t base;
    ~Release() { snapshots.erase(snapshots.begin() + static_cast<std::ptrdiff_t>(base), snapshots.end()); }
  } release{snapshots, base};
  for (std::size_t i = base; i < base + count; ++i) {
    // Copied out: a nested invocation may grow the shared storage and move its contents.
    const Callback callback = snapshots[i];
    callback(parameters...);
  }
}

}  // namespace Orvane
