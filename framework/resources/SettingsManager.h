#pragma once
// Orvane::Managers::SettingsManager — the YAML settings record and the tuning assets.
//
// At its initialisation it loads every tuning asset of the content folder "Settings" (files named
// "settings." + kind, in path order), registers each by asset name and by concrete class, reads
// "Settings/settings" into the record, switches multi-touch off and sets the target frame rate
// to 60. Look-ups by class also find a registered subclass: GetSettings<FrameworkClass>() returns
// the game's asset that replaces it.

#include <string>
#include <string_view>
#include <typeindex>

#include "framework/kernel/StaticInitialization.h"
#include "framework/resources/BaseSettings.h"
#include "framework/resources/Settings.h"

namespace Orvane::Managers {

class SettingsManager : public StaticInitialization<SettingsManager> {
 public:
  static constexpr std::string_view configurationFilePath = "Settings/settings";
  static constexpr std::string_view folder = "Settings";

  /// The asset of class T, else of the first class (in load order) derived from T. Throws
  /// std::out_of_range "<full name of T> was not present in the dictionary" when none.
  template <class T>
  static T& GetSettings() {
    EnsureInitialized();
    if (Settings::BaseSettings* exact = FindExact(typeid(T))) return static_cast<T&>(*exact);
    for (Settings::BaseSettings* asset : LoadOrder())
      if (T* derived = dynamic_cast<T*>(asset)) return *derived;
    throw std::out_of_range(std::string(T::typeName) + " was not present in the dictionary");
  }
  /// The asset named `filename` ("settings.camera"); std::out_of_range when there is none.
  static Settings::BaseSettings& GetSettings(std::string_view filename);
  /// settings().services.leaderboards[index]; std::out_of_range outside the list.
  static const std::string& GetServicesLeaderboardID(int index);
  /// The record read from "Settings/settings".
  static const Settings::Settings& settings();

 private:
  friend StaticInitialization<SettingsManager>;
  static void Initialize();
  static Settings::BaseSettings* FindExact(std::type_index type);
  static std::span<Settings::BaseSettings* const> LoadOrder();
};

}  // namespace Orvane::Managers
