#pragma once
// The framework's tuning classes: the application asset (which remote parameters overwrite) and
// the music asset. The game's classes derive from them and replace them.

#include <string>
#include <string_view>

#include "framework/resources/BaseSettings.h"

namespace Orvane::Settings::Application {

/// The application asset. Once loaded it listens to RemoteParametersReceived and applies the
/// JSON object it carries onto its fields by name (fields not named keep their values; members
/// naming no field are ignored). Remote text that is not such an object, or a member of the wrong
/// type, changes nothing and is logged.
class Application : public SettingsClass<Application, BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Settings.Application.Application";
  Application() = default;
  /// A copy holds the same values but does not listen to remote parameters.
  Application(const Application& other) : SettingsClass(other) {}
  Application& operator=(const Application&) = delete;
  ~Application() override;
  void OnEnable() override;
  void OnRemoteParametersReceived(const std::string& parameters);
  static void VisitOwnFields(engine::FieldVisitor&, Application&) {}

 private:
  bool subscribed_ = false;
};

/// The music asset; the game's subclass carries the fields.
class Music : public SettingsClass<Music, BaseSettings> {
 public:
  static constexpr std::string_view typeName = "Orvane.Settings.Application.Music";
  static void VisitOwnFields(engine::FieldVisitor&, Music&) {}
};

}  // namespace Orvane::Settings::Application
