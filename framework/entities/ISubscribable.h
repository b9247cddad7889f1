#pragma once
// Orvane::Entities::ISubscribable — something that binds its handlers in Subscribe() and removes
// them in Unsubscribe() (entities: their state-named methods).

namespace Orvane::Entities {

class ISubscribable {
 public:
  virtual ~ISubscribable() = default;
  /// Binds the handlers.
  virtual void Subscribe() = 0;
  /// Removes what Subscribe bound.
  virtual void Unsubscribe() = 0;
};

}  // namespace Orvane::Entities
