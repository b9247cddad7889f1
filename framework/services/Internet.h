#pragma once
// Orvane::Internet — the network's reachability: 0 not reachable, 1 through the carrier's data
// network, 2 through a local-area network. Callers treat any non-zero value as online. A
// platform installs `reachabilityCheck`; the default (desktop) reports a local-area network.

#include <cstdint>

namespace Orvane {

class Internet {
 public:
  enum class Reachability : std::int32_t { NotReachable = 0, ViaCarrierDataNetwork = 1, ViaLocalAreaNetwork = 2 };
  using ReachabilityCheck = Reachability (*)();

  /// The platform's check; nullptr uses the default.
  static inline ReachabilityCheck reachabilityCheck = nullptr;

  /// The current reachability.
  static Reachability GetReachability() {
    return reachabilityCheck != nullptr ? reachabilityCheck() : Reachability::ViaLocalAreaNetwork;
  }
  /// GetReachability() is not NotReachable.
  static bool IsReachable() { return GetReachability() != Reachability::NotReachable; }
};

}  // namespace Orvane
