#pragma once
// Orvane::Application::Settings::Music — the game's music asset ("Settings/settings.music"): the
// main theme and the low-pass values it is muffled with outside of play. The values are the
// cutoff of the main theme's mixer parameter "lowpass", in Hz (22000 is open).

#include <string_view>

#include "framework/resources/ApplicationSettings.h"
#include "framework/services/Reference.h"

namespace Orvane::Application::Settings {

class Music : public Orvane::Settings::SettingsClass<Music, Orvane::Settings::Application::Music> {
 public:
  static constexpr std::string_view typeName = "Orvane.Application.Settings.Music";

  /// The clip and the output mixer group.
  Audio::Reference mainTheme;
  // Filter Settings
  float lowPassMenuTime = 0.5f;    ///< seconds to the menu value (entering the menu, a failed finish)
  float lowPassMenuValue = 800.0f;
  float lowPassGameTime = 0.5f;    ///< seconds to the game value (entering play)
  float lowPassGameValue = 22000.0f;

  static void VisitOwnFields(engine::FieldVisitor& v, Music& s) {
    v.Field("mainTheme", s.mainTheme);
    v.Field("lowPassMenuTime", s.lowPassMenuTime);
    v.Field("lowPassMenuValue", s.lowPassMenuValue);
    v.Field("lowPassGameTime", s.lowPassGameTime);
    v.Field("lowPassGameValue", s.lowPassGameValue);
  }
};

}  // namespace Orvane::Application::Settings
