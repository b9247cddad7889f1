#pragma once
// Orvane::Banner — the advert banner. A publisher bridge installs `show` and `hide`; without one
// both do nothing. Show does nothing while ads are off; Hide always reaches the bridge. The
// banner follows the ad switch: AdEnabled shows it, AdDisabled hides it. Main thread only.

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Banner : public StaticInitialization<Banner> {
 public:
  static inline Multicast<void()> show;
  static inline Multicast<void()> hide;

  static void Subscribe();
  static void Show();
  static void Hide();
  static void OnAdEnabled() { Show(); }
  static void OnAdDisabled() { Hide(); }

 private:
  friend StaticInitialization<Banner>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane
