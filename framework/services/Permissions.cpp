/*
 * Asks the bridge about consent and throws, rather than assuming an answer, when no function is
 * installed.
 */
#include "framework/services/Permissions.h"

#include "framework/kernel/Exceptions.h"

namespace Orvane {

bool Permissions::IsPrivacySettingsAccepted() {
  if (!isPrivacySettingsAccepted) throw Exceptions::InvalidOperation("Nullable object must have a value.");
  return isPrivacySettingsAccepted();
}

}  // namespace Orvane
