/*
 * Routes rewarded adverts to the bridge, answering the caller itself when the placement has none,
 * so a waiting flow still continues.
 */
#include "framework/services/Incentivized.h"

namespace Orvane {

void Incentivized::Show(const std::string& tag, Closed closed) {
  if (IsAvailable(tag)) {
    show(tag, std::move(closed));
  } else if (closed) {
    closed(false);
  }
}

void Incentivized::Fetch(const std::string& tag) { fetch(tag); }

bool Incentivized::IsAvailable(const std::string& tag) { return isAvailable && isAvailable(tag); }

}  // namespace Orvane
