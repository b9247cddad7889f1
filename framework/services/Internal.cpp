/*
 * Answers identity questions from three sources: the settings, the build record and the functions
 * a bridge installs.
 */
#include "framework/services/Internal.h"

#include "framework/resources/Build.h"
#include "framework/resources/SettingsManager.h"

namespace Orvane {

std::string Internal::GetApplicationID() { return Managers::SettingsManager::settings().data.index; }

std::string Internal::GetPackageName() {
  const Settings::Data& data = Managers::SettingsManager::settings().data;
  // With index "123" and an empty package, the result is "123".
  return data.package.empty() ? data.index : data.package;
}

std::string Internal::GetVersion() {
  const std::optional<Build::Info>& info = Build::info();
  return info ? info->version : std::string();
}

std::optional<std::string> Internal::GetBuild() {
  // Testing the slot first keeps "no bridge" distinct from a bridge that returned an empty string.
  if (!getBuild) return std::nullopt;
  return getBuild();
}

std::optional<std::string> Internal::GetStoreLink() {
  if (!getStoreLink) return std::nullopt;
  return getStoreLink();
}

}  // namespace Orvane
