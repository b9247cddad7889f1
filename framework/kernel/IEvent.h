#pragma once
// Orvane::IEvent — what every event offers when only its name is known (data-driven code finds
// events with Events::FindEvent and subscribes through this interface).

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "engine/core/Vector3.h"

namespace Orvane {

/// A subscriber of some Event<...>, with its payload types erased. Returned by the plain form of
/// IEvent::Subscribe; hold on to it to unsubscribe. Copies compare equal and keep the subscribed
/// closure alive.
class SubscriberHandle {
 public:
  SubscriberHandle() = default;

  /// Same event subscriber type, same target, same method.
  bool operator==(const SubscriberHandle& other) const {
    return type == other.type && target == other.target && method == other.method;
  }
  /// False for a default-constructed handle.
  explicit operator bool() const { return type != nullptr; }

 private:
  template <class... Args>
  friend class EventSubscriber;

  const void* type = nullptr;   // identifies the EventSubscriber<Args...> it was made from
  void* target = nullptr;
  void (*method)() = nullptr;   // the subscriber's thunk, cast back by its own type only
  std::shared_ptr<void> owner;  // keeps a closure alive
};

/// Callback of the array form of Subscribe: the payload boxed in parameter order. The span lives
/// only for the duration of the call.
using BoxedAction = std::function<void(std::span<const std::any> payload)>;

/// What an event's payload argument can give a data-driven listener: an entity to follow, a
/// position, or nothing of the kind.
enum class EventArgumentKind : std::uint8_t { Other, Entity, Position };

/// The kind of a payload type. Positions are engine::Vector3; the entity module declares its
/// entity pointers (framework/entities/Node.h), so an event carrying them must see that header.
template <class T>
struct EventArgumentKindOf {
  static constexpr EventArgumentKind value =
      std::is_same_v<std::remove_cvref_t<T>, engine::Vector3> ? EventArgumentKind::Position : EventArgumentKind::Other;
};

class IEvent {
 public:
  virtual ~IEvent() = default;

  /// Subscribes `action`, which ignores the payload; returns the handle to unsubscribe with.
  virtual SubscriberHandle Subscribe(std::function<void()> action) = 0;
  /// Subscribes `action` to receive the payload boxed; such a subscription cannot be removed.
  /// Throws std::logic_error("This should not be called!") on an event without payload.
  virtual void Subscribe(BoxedAction action) = 0;
  /// Removes the first subscriber equal to `handle`; a handle of another event type is ignored.
  virtual void Unsubscribe(const SubscriberHandle& handle) = 0;

  /// The event's name (its registry member name).
  virtual std::string_view GetName() const = 0;
  /// The kind of each payload argument, in order.
  virtual std::span<const EventArgumentKind> ArgumentKinds() const = 0;

 protected:
  constexpr IEvent() = default;
  IEvent(const IEvent&) = delete;
  IEvent& operator=(const IEvent&) = delete;
};

}  // namespace Orvane
