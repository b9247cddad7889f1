/*
 * Puts the ad switch in front of showing and fetching, while IsAvailable asks the bridge
 * regardless of it.
 */
#include "framework/services/Interstitial.h"

#include "framework/services/Ad.h"

namespace Orvane {

bool Interstitial::Show(const std::string& tag, Completion completion) {
  if (Ad::IsOff()) return false;
  // Passed without std::move because the fallback below still needs completion when show returns
  // false.
  if (show && show(tag, completion)) return true;
  if (completion) completion();
  return false;
}

void Interstitial::Fetch(const std::string& tag) {
  if (Ad::IsOff()) return;
  fetch(tag);
}

bool Interstitial::IsAvailable(const std::string& tag) { return isAvailable && isAvailable(tag); }

}  // namespace Orvane
