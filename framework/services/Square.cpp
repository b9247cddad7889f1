/*
 * Passes widget requests to the installed functions, holding back showing and fetching while ads
 * are off.
 */
#include "framework/services/Square.h"

#include "framework/services/Ad.h"

namespace Orvane {

void Square::Show(float x, float y) {
  if (Ad::IsOff()) return;
  show(x, y);
}

void Square::Hide() { hide(); }

void Square::Fetch() {
  if (Ad::IsOff()) return;
  fetch();
}

bool Square::IsAvailable() { return isAvailable && isAvailable(); }

}  // namespace Orvane
