/*
 * Passes banner requests to the installed functions, follows the advert switch through its events,
 * and drops Show while adverts are off.
 */
#include "framework/services/Banner.h"

#include "framework/kernel/Events.h"
#include "framework/services/Ad.h"

namespace Orvane {

void Banner::Subscribe() {
  Events::AdEnabled += Orvane::Bind<&Banner::OnAdEnabled>();
  Events::AdDisabled += Orvane::Bind<&Banner::OnAdDisabled>();
}

void Banner::Show() {
  // Ad::Enable sets the state before it raises AdEnabled, so the Show made by that event gets
  // through.
  if (Ad::IsOff()) return;
  show();
}

void Banner::Hide() { hide(); }

}  // namespace Orvane
