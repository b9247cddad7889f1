#pragma once
// Vibration on the desktop: a rumble on a haptic device (a game pad) where SDL finds one,
// otherwise a short on-screen pulse, a white flash that fades. Styles light, medium and heavy
// differ in strength and length. As on the phone, a request less than 20 ms after the last one
// sent is dropped. The feature counts as available (a pulse can always be shown).

#include <cstdint>
#include <functional>

#include "framework/services/Vibration.h"

namespace Orvane::Bridges {

class DesktopVibration {
 public:
  /// Where requests that pass the rate limit go; the default rumbles or pulses.
  static inline std::function<void(Vibration::Style style)> device;

  /// Installs Vibration.vibrate and Vibration.isAvailable.
  static void Install();
  /// The rate-limited request (what Vibration.vibrate calls), at the current time.
  static void Vibrate(Vibration::Style style);
  /// The same at `nowMilliseconds` (Times::NowMilliseconds' clock).
  static void Vibrate(Vibration::Style style, std::int64_t nowMilliseconds);
};

}  // namespace Orvane::Bridges
