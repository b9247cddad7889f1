/*
 * Gates fetching and showing on the ad switch, leaving Hide able to close a promotion shown before
 * ads went off.
 */
#include "framework/services/Promotion.h"

#include "framework/services/Ad.h"

namespace Orvane {

void Promotion::Fetch() {
  if (Ad::IsOff()) return;
  fetch();
}

void Promotion::Show() {
  if (Ad::IsOff()) return;
  show();
}

void Promotion::Hide() { hide(); }

}  // namespace Orvane
