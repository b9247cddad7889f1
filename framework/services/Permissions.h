#pragma once
// Orvane::Permissions — the privacy (consent) settings of the publisher's SDK. Show and Hide call
// the installed functions, if any; IsPrivacySettingsAvailable is false without a bridge;
// IsPrivacySettingsAccepted has no answer without one and fails.

#include "framework/kernel/Multicast.h"

namespace Orvane {

class Permissions {
 public:
  static inline Multicast<void()> showPrivacySettings;
  static inline Multicast<void()> hidePrivacySettings;
  static inline Multicast<bool()> isPrivacySettingsAvailable;
  static inline Multicast<bool()> isPrivacySettingsAccepted;

  static void ShowPrivacySettings() { showPrivacySettings(); }
  static void HidePrivacySettings() { hidePrivacySettings(); }
  static bool IsPrivacySettingsAvailable() { return isPrivacySettingsAvailable && isPrivacySettingsAvailable(); }
  /// The installed answer; Exceptions::InvalidOperation "Nullable object must have a value."
  /// without a bridge.
  static bool IsPrivacySettingsAccepted();
};

}  // namespace Orvane
