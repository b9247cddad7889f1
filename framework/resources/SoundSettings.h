#pragma once
// Orvane::Settings::Application::Sound — the application's sound asset ("settings.sound"):
// globalSpatialSettings is given to every spatial sound player when it is handed out.

#include <string_view>

#include "framework/resources/BaseSettings.h"
#include "framework/resources/SpatialSettings.h"

namespace Orvane::Settings::Application {

class Sound : public SettingsClass<Sound, BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Settings.Application.Sound";
  SpatialSettings globalSpatialSettings;
  static void VisitOwnFields(engine::FieldVisitor& v, Sound& s) { v.Field("globalSpatialSettings", s.globalSpatialSettings); }
};

}  // namespace Orvane::Settings::Application
