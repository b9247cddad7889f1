#pragma once
// Orvane::Application::Settings::Sound — the game's sound asset ("Settings/settings.sound"): the
// framework's spatial defaults and the springboard's looping hum.

#include <string_view>

#include "framework/resources/SoundSettings.h"
#include "framework/services/Reference.h"

namespace Orvane::Application::Settings {

class Sound : public Orvane::Settings::SettingsClass<Sound, Orvane::Settings::Application::Sound> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.Sound";

  /// Played looped by every springboard where it stands; none without a clip.
  Audio::Reference trampoline;

  static void VisitOwnFields(engine::FieldVisitor& v, Sound& s) { v.Field("trampoline", s.trampoline); }
};

}  // namespace Orvane::Application::Settings
