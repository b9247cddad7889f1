#pragma once
// Orvane::Publisher — the facade of the publisher's SDK for what the game asks of it. The publisher
// bridge installs the functions at load; without it every operation quietly does what it can
// without the SDK.

namespace Orvane {

class Publisher {
 public:
  /// Installed by the publisher bridge: turns the SDK's aggressive promotion (rating prompt) on.
  static inline void (*enableAggressivePromotion)() = nullptr;

  /// Calls the installed enableAggressivePromotion, if any, then raises
  /// PublisherAggressivePromotionEnabled (always).
  static void EnableAggressivePromotion();
};

}  // namespace Orvane
