#pragma once
// Orvane::Internal — the application's identity on the device: store identifier, package,
// version, and what only the platform knows (build number, store address), which a bridge
// installs. Without a bridge GetBuild and GetStoreLink give none.

#include <optional>
#include <string>

#include "framework/kernel/Multicast.h"

namespace Orvane {

class Internal {
 public:
  static inline Multicast<std::string()> getStoreLink;
  static inline Multicast<std::string()> getBuild;

  /// The store identifier: the settings' data.index.
  static std::string GetApplicationID();
  /// The package identifier: the settings' data.package (data.index when not set).
  static std::string GetPackageName();
  /// The version of the build record, "" without one.
  static std::string GetVersion();
  static std::optional<std::string> GetBuild();
  static std::optional<std::string> GetStoreLink();
};

}  // namespace Orvane
