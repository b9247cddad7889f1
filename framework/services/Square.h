#pragma once
// Orvane::Square — the publisher's square cross-promotion widget. Show and Fetch do nothing while
// ads are off; Hide always reaches the bridge. Without a bridge everything does nothing and
// IsAvailable is false. Main thread only.

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Square : public StaticInitialization<Square> {
 public:
  /// (x, y): the widget's anchored position on the canvas.
  static inline Multicast<void(float x, float y)> show;
  static inline Multicast<void()> hide;
  static inline Multicast<void()> fetch;
  static inline Multicast<bool()> isAvailable;

  static void Show(float x, float y);
  static void Hide();
  static void Fetch();
  static bool IsAvailable();

 private:
  friend StaticInitialization<Square>;
  static void Initialize() {}
};

}  // namespace Orvane
