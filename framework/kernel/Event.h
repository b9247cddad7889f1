#pragma once
// Orvane::Event<Args...> — a named multicast event; Event<> carries no payload.
//
// Subscribing (the usual form, handlers named On + event name):
//
//   Events::LevelStarted += Bind<&LevelsPanel::OnLevelStarted>(this);   // void OnLevelStarted(int)
//   Events::LevelStarted -= Bind<&LevelsPanel::OnLevelStarted>(this);   // removes that one again
//   Events::PreReset += Bind<&OnPreReset>();                            // a static function
//
// Bind<&Class::Method>(target) and Bind<&Function>() convert to the Subscriber of any event whose
// payload the method accepts. The spelled-out form is Event<int>::Subscriber::Of<&Foo::Bar>(&foo).
// Two subscribers are equal when they have the same target and the same method, so a subscriber
// built anew removes the earlier one. Closures (Subscriber::FromClosure, and the Subscribe forms
// of IEvent) are kept alive by their subscriber and equal only to copies of themselves.
// A method subscriber does not own its target: the target must stay alive while subscribed
// (components subscribe when set up and unsubscribe when torn down).
//
// Raising: Call runs the subscribers synchronously in subscription order. The invocation cursor
// (invokePointer, invokeCount) belongs to the event, so `-=` during a call is safe (a removed
// subscriber that has not run yet is skipped, nobody is skipped or run twice because of it),
// subscribers added during a call first run in the next call, and a subscriber that raises the
// same event again ends the outer call when the inner one returns. An exception from a subscriber
// ends the call and propagates; the list stays as it was. Call neither copies the list nor
// allocates. Everything runs on the main thread; nothing is locked.

#include <algorithm>
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/kernel/EventTrace.h"
#include "framework/kernel/IEvent.h"

namespace Orvane {

namespace detail {

// Payload values are passed by value when small and trivially copyable, by const reference
// otherwise; every subscriber of one call sees the same values.
template <class T>
using EventParam =
    std::conditional_t<std::is_trivially_copyable_v<T> && sizeof(T) <= 2 * sizeof(void*), T, const T&>;

template <class M>
struct MemberOf;
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...)> { using Class = C; };
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) const> { using Class = C; };
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) noexcept> { using Class = C; };
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...) const noexcept> { using Class = C; };

template <class... Args>
inline constexpr char subscriberTypeTag = 0;

template <class F>
struct ClosureBox : std::enable_shared_from_this<ClosureBox<F>> {
  explicit ClosureBox(F function_) : function(std::move(function_)) {}
  F function;
};

}  // namespace detail

/// A method bound to its target, waiting to become the Subscriber of some event (see Bind).
template <auto Method>
struct MethodBinding {
  void* target;
};
/// A static function waiting to become the Subscriber of some event (see Bind).
template <auto Function>
struct FunctionBinding {};

/// Binds `Method` (a member function pointer) to `target`; throws std::invalid_argument when
/// `target` is null.
template <auto Method, class T>
  requires std::is_member_function_pointer_v<decltype(Method)>
MethodBinding<Method> Bind(T* target) {
  using Class = typename detail::MemberOf<decltype(Method)>::Class;
  if (target == nullptr) throw std::invalid_argument("Bind: a method subscriber needs a target, got null");
  Class* object = const_cast<std::remove_cv_t<T>*>(target);
  return {static_cast<void*>(object)};
}

/// Binds a static or free function.
template <auto Function>
  requires(!std::is_member_function_pointer_v<decltype(Function)>)
FunctionBinding<Function> Bind() {
  return {};
}

/// The subscriber of Event<Args...>: a target object and a method, called through one function
/// pointer (the thunk). Equality is by (target, method).
template <class... Args>
class EventSubscriber {
 public:
  using Thunk = void (*)(void* target, detail::EventParam<Args>...);

  /// Subscriber calling `target->*Method(payload...)`.
  template <auto Method, class T>
  static EventSubscriber Of(T* target) {
    return EventSubscriber(Bind<Method>(target));
  }
  /// Subscriber calling `Function(payload...)`.
  template <auto Function>
  static EventSubscriber Of() {
    return EventSubscriber(FunctionBinding<Function>{});
  }
  /// Subscriber owning `function` (invocable with the payload); equal only to its own copies.
  template <class F>
  static EventSubscriber FromClosure(F&& function) {
    using Fn = std::decay_t<F>;
    static_assert(std::is_invocable_v<Fn&, detail::EventParam<Args>...>,
                  "the closure must accept the event's payload");
    auto box = std::make_shared<detail::ClosureBox<Fn>>(std::forward<F>(function));
    void* target = box.get();
    return EventSubscriber(target, &ClosureThunk<Fn>, std::move(box));
  }

  template <auto Method>
  EventSubscriber(MethodBinding<Method> binding)  // NOLINT(google-explicit-constructor): Bind's purpose
      : target(binding.target), thunk(&MethodThunk<Method>) {
    using Class = typename detail::MemberOf<decltype(Method)>::Class;
    static_assert(std::is_invocable_v<decltype(Method), Class*, detail::EventParam<Args>...>,
                  "the method must accept the event's payload");
  }
  template <auto Function>
  EventSubscriber(FunctionBinding<Function>)  // NOLINT(google-explicit-constructor)
      : target(nullptr), thunk(&FunctionThunk<Function>) {
    static_assert(std::is_invocable_v<decltype(Function), detail::EventParam<Args>...>,
                  "the function must accept the event's payload");
  }

  /// Invokes the subscriber with the payload.
  void operator()(detail::EventParam<Args>... parameters) const { thunk(target, parameters...); }

  /// Same target and same method.
  bool operator==(const EventSubscriber& other) const { return target == other.target && thunk == other.thunk; }

  /// This subscriber with its payload types erased.
  SubscriberHandle ToHandle() const {
    SubscriberHandle handle;
    handle.type = &detail::subscriberTypeTag<Args...>;
    handle.target = target;
    handle.method = reinterpret_cast<void (*)()>(thunk);
    handle.owner = owner;
    return handle;
  }
  /// The subscriber behind `handle`, or nothing when the handle belongs to another event type.
  static std::optional<EventSubscriber> FromHandle(const SubscriberHandle& handle) {
    if (handle.type != &detail::subscriberTypeTag<Args...>) return std::nullopt;
    return EventSubscriber(handle.target, reinterpret_cast<Thunk>(handle.method), handle.owner);
  }

 private:
  EventSubscriber(void* target_, Thunk thunk_, std::shared_ptr<void> owner_)
      : target(target_), thunk(thunk_), owner(std::move(owner_)) {}

  template <auto Method>
  static void MethodThunk(void* target, detail::EventParam<Args>... parameters) {
    using Class = typename detail::MemberOf<decltype(Method)>::Class;
    (static_cast<Class*>(target)->*Method)(parameters...);
  }
  template <auto Function>
  static void FunctionThunk(void*, detail::EventParam<Args>... parameters) {
    Function(parameters...);
  }
  template <class Fn>
  static void ClosureThunk(void* target, detail::EventParam<Args>... parameters) {
    auto* box = static_cast<detail::ClosureBox<Fn>*>(target);
    // The list may drop the last owner while the closure runs (it removes itself).
    const std::shared_ptr<detail::ClosureBox<Fn>> alive = box->shared_from_this();
    box->function(parameters...);
  }

  void* target;
  Thunk thunk;
  std::shared_ptr<void> owner;  // set for closures only
};

template <class... Args>
class Event final : public IEvent {
 public:
  using Subscriber = EventSubscriber<Args...>;

  /// An event named `name` with no subscribers. `name` must outlive the event (the registry
  /// passes the member name as a literal).
  explicit constexpr Event(std::string_view name_) : name(name_) {}

  /// Raises the event: runs every subscriber present when the call starts, in order.
  virtual void Call(detail::EventParam<Args>... parameters);
  /// Logging hooks run before the subscribers; they do nothing in this system.
  virtual void PrintLogs(detail::EventParam<Args>...) {}
  virtual void SaveLogs(detail::EventParam<Args>...) {}
  /// Hook run by `+=` before appending; it performs no check.
  virtual void DoubleSubscriptionCheck(const Subscriber&) {}

  SubscriberHandle Subscribe(std::function<void()> action) override;
  void Subscribe(BoxedAction action) override;
  /// Removes the first equal entry without moving the cursor: not for use while this event is
  /// being raised (the running call may then skip the subscriber after it; it never reads past
  /// the list). Use `-=` there.
  void Unsubscribe(const SubscriberHandle& handle) override;
  std::string_view GetName() const override { return name; }
  std::span<const EventArgumentKind> ArgumentKinds() const override {
    if constexpr (sizeof...(Args) == 0) {
      return {};
    } else {
      static constexpr EventArgumentKind kinds[] = {EventArgumentKindOf<Args>::value...};
      return kinds;
    }
  }

  /// Appends `subscriber` (after DoubleSubscriptionCheck); the same one may be added many times.
  Event& operator+=(const Subscriber& subscriber);
  /// Removes the first entry equal to `subscriber`, keeping a running call's cursor right.
  Event& operator-=(const Subscriber& subscriber);

  /// The subscribers in invocation order.
  std::span<const Subscriber> GetSubscribers() const { return subscribers; }

 private:
  [[gnu::cold, gnu::noinline]] void Trace(EventTrace::Hook hook, detail::EventParam<Args>... parameters) const {
    hook(name, FormatTracePayload(parameters...));
  }

  std::string_view name;
  std::vector<Subscriber> subscribers;
  std::int32_t invokePointer = 0;
  std::int32_t invokeCount = 0;
};

template <class... Args>
inline void Event<Args...>::Call(detail::EventParam<Args>... parameters) {
  if (const EventTrace::Hook hook = EventTrace::hook; hook != nullptr) [[unlikely]]
    Trace(hook, parameters...);
  SaveLogs(parameters...);
  PrintLogs(parameters...);
  invokePointer = 0;
  invokeCount = static_cast<std::int32_t>(subscribers.size());
  if (invokeCount == 0) return;
  // The fields are read again after every subscriber: it may have added or removed subscribers
  // or raised this event again. While the cursor is where this loop left it, the loop keeps its
  // own copy, so the next index does not wait for the field to round-trip through memory.
  std::int32_t pointer = 0;
  do {
    subscribers[static_cast<std::size_t>(pointer)](parameters...);
    if (invokePointer != pointer) [[unlikely]] {
      for (invokePointer = invokePointer + 1; invokePointer < invokeCount; invokePointer = invokePointer + 1)
        subscribers[static_cast<std::size_t>(invokePointer)](parameters...);
      return;
    }
    pointer = pointer + 1;
    invokePointer = pointer;
  } while (pointer < invokeCount);
}

template <class... Args>
SubscriberHandle Event<Args...>::Subscribe(std::function<void()> action) {
  Subscriber subscriber = Subscriber::FromClosure(
      [action = std::move(action)](detail::EventParam<Args>...) { action(); });
  subscribers.push_back(subscriber);
  return subscriber.ToHandle();
}

template <class... Args>
void Event<Args...>::Subscribe(BoxedAction action) {
  if constexpr (sizeof...(Args) == 0) {
    throw std::logic_error("This should not be called!");
  } else {
    subscribers.push_back(Subscriber::FromClosure(
        [action = std::move(action)](detail::EventParam<Args>... parameters) {
          const std::array<std::any, sizeof...(Args)> boxed{std::any(parameters)...};
          action(boxed);
        }));
  }
}

template <class... Args>
void Event<Args...>::Unsubscribe(const SubscriberHandle& handle) {
  const std::optional<Subscriber> subscriber = Subscriber::FromHandle(handle);
  if (!subscriber) return;
  const auto found = std::find(subscribers.begin(), subscribers.end(), *subscriber);
  if (found == subscribers.end()) return;
  subscribers.erase(found);
  invokeCount = std::min(invokeCount, static_cast<std::int32_t>(subscribers.size()));
}

template <class... Args>
Event<Args...>& Event<Args...>::operator+=(const Subscriber& subscriber) {
  DoubleSubscriptionCheck(subscriber);
  subscribers.push_back(subscriber);
  return *this;
}

template <class... Args>
Event<Args...>& Event<Args...>::operator-=(const Subscriber& subscriber) {
  const auto found = std::find(subscribers.begin(), subscribers.end(), subscriber);
  if (found == subscribers.end()) return *this;
  const auto index = static_cast<std::int32_t>(found - subscribers.begin());
  invokeCount = invokeCount - 1;
  if (invokePointer >= index) invokePointer = invokePointer - 1;
  subscribers.erase(found);
  return *this;
}

}  // namespace Orvane
