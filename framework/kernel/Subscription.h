#pragma once
// Orvane::Subscription — one handler held on one event (or callback list) for as long as the
// subscription lives: released by Release() (an entity's unsubscribe or reset) and at the latest
// by its destructor, so an entity cannot forget to leave an event it joined. Removal goes through
// the source's own `-=`, which keeps a running call's invocation cursor right.
//
//   EventSubscription<> resetSubscription;                                   // a member
//   resetSubscription.Subscribe(Events::PreReset, Bind<&Presentation::OnPreReset>(this));
//   resetSubscription.Release();                                             // or let it go
//
// Subscribing while subscribed does nothing (the first handler stays). Main thread only.

#include <optional>
#include <utility>

#include "framework/kernel/Event.h"

namespace Orvane {

template <class Source, class Handler>
class Subscription {
 public:
  Subscription() = default;
  ~Subscription() { Release(); }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  /// Adds `handler` to `source` unless this subscription already holds one.
  void Subscribe(Source& source, Handler handler) {
    if (source_ != nullptr) return;
    source += handler;
    source_ = &source;
    handler_.emplace(std::move(handler));
  }
  /// Removes the handler from its source; nothing when none is held.
  void Release() {
    if (source_ == nullptr) return;
    Source* source = source_;
    source_ = nullptr;
    *source -= *handler_;
    handler_.reset();
  }
  /// Drops the handler without touching the source, for a source that is already gone.
  void Forget() {
    source_ = nullptr;
    handler_.reset();
  }
  bool active() const { return source_ != nullptr; }

 private:
  Source* source_ = nullptr;
  std::optional<Handler> handler_;
};

/// A subscription to an Event<Args...>.
template <class... Args>
using EventSubscription = Subscription<Event<Args...>, typename Event<Args...>::Subscriber>;

}  // namespace Orvane
