#pragma once
// Orvane::Incentivized — rewarded adverts, by placement tag. Not affected by the ad switch.
//
// Show(tag, closed): when IsAvailable(tag), the bridge's `show` runs and calls `closed(rewarded)`
// when the advert closes (a bridge that reports availability without installing `show` calls
// nothing back). When none is available, `closed(false)` runs at once. Without a bridge nothing
// is available. Main thread only.

#include <functional>
#include <string>

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Incentivized : public StaticInitialization<Incentivized> {
 public:
  /// Called when the advert closes, with whether the reward was earned.
  using Closed = std::function<void(bool rewarded)>;

  static inline Multicast<void(const std::string& tag, Closed closed)> show;
  static inline Multicast<void(const std::string& tag)> fetch;
  static inline Multicast<bool(const std::string& tag)> isAvailable;

  static void Show(const std::string& tag, Closed closed);
  static void Fetch(const std::string& tag);
  static void Fetch() { Fetch(std::string()); }
  static bool IsAvailable(const std::string& tag);

 private:
  friend StaticInitialization<Incentivized>;
  static void Initialize() {}
};

}  // namespace Orvane
