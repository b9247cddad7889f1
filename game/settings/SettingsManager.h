#pragma once
// Orvane::Application::Managers::SettingsManager — typed accessors to the game's tuning assets.

#include "framework/kernel/StaticInitialization.h"
#include "framework/resources/SettingsManager.h"
#include "game/settings/ApplicationSettings.h"

namespace Orvane::Application::Managers {

class SettingsManager : public StaticInitialization<SettingsManager> {
 public:
  /// The game's application asset.
  static Settings::Application& settings() {
    return Orvane::Managers::SettingsManager::GetSettings<Settings::Application>();
  }

 private:
  friend StaticInitialization<SettingsManager>;
  static void Initialize() {}
};

}  // namespace Orvane::Application::Managers
