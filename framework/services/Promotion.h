#pragma once
// Orvane::Promotion — the publisher's full-screen cross-promotion, and Orvane::Mediation — the
// ad mediation's debugging screen. Promotion's Fetch and Show do nothing while ads are off; Hide
// and Mediation::Show always reach the bridge. Without a bridge everything does nothing.

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Promotion : public StaticInitialization<Promotion> {
 public:
  static inline Multicast<void()> fetch;
  static inline Multicast<void()> show;
  static inline Multicast<void()> hide;

  static void Fetch();
  static void Show();
  static void Hide();

 private:
  friend StaticInitialization<Promotion>;
  static void Initialize() {}
};

class Mediation {
 public:
  static inline Multicast<void()> show;
  static void Show() { show(); }
};

}  // namespace Orvane
