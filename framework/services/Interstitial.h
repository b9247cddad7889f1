#pragma once
// Orvane::Interstitial — full-screen adverts shown between levels, by placement tag.
//
// Show(tag, completion): while ads are off, returns false and never calls `completion`. Else,
// when a bridge's `show` reports the advert shown, returns true and the bridge calls
// `completion` when it closes; otherwise `completion` runs at once and Show returns false.
// Without a bridge nothing is shown, IsAvailable is false and Fetch does nothing. Main thread only.

#include <functional>
#include <string>

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Interstitial : public StaticInitialization<Interstitial> {
 public:
  using Completion = std::function<void()>;

  /// (tag, completion) → whether the advert is being shown.
  static inline Multicast<bool(const std::string& tag, Completion completion)> show;
  static inline Multicast<bool(const std::string& tag)> isAvailable;
  static inline Multicast<void(const std::string& tag)> fetch;

  static bool Show(const std::string& tag, Completion completion);
  static bool Show(const std::string& tag) { return Show(tag, nullptr); }
  static bool Show() { return Show(std::string(), nullptr); }
  static void Fetch(const std::string& tag);
  static void Fetch() { Fetch(std::string()); }
  static bool IsAvailable(const std::string& tag);

 private:
  friend StaticInitialization<Interstitial>;
  static void Initialize() {}
};

}  // namespace Orvane
