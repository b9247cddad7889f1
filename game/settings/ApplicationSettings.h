#pragma once
// Orvane::Application::Settings::Application — the game's application asset, replacing the
// framework's ("Settings/settings.application").

#include <cstdint>
#include <string_view>

#include "framework/resources/ApplicationSettings.h"

namespace Orvane::Application::Settings {

class Application : public Orvane::Settings::SettingsClass<Application, Orvane::Settings::Application::Application> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.Application";

  /// The level number at which the rate prompt is offered (authored 1 to 10; not clamped).
  std::int32_t rateLevel = 0;

  static void VisitOwnFields(engine::FieldVisitor& v, Application& s) {
    Orvane::Settings::Field(v, "rateLevel", s.rateLevel, Attributes::RemoteParameter{});
  }
};

}  // namespace Orvane::Application::Settings
