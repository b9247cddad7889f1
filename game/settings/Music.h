#pragma once
// Orvane::Application::Settings::Music — the game's music asset ("Settings/settings.music"): the
// main theme and the low-pass values it is muffled with outside of play. The values are the
// cutoff of the main theme's mixer parameter "lowpass", in Hz (22000 is open). While the game is
// paused the theme's output group is ducked (game/flow/MusicDuck.h): its volume glides to
// duckVolume times its own over duckTime seconds of real time, and back when the game runs again.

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
  // Ducking under a pause
  float duckVolume = 0.3f;         ///< the group's volume while paused, as a share of its own (0..1)
  float duckTime = 0.25f;          ///< seconds of the glide down and back up

  static void VisitOwnFields(engine::FieldVisitor& v, Music& s) {
    v.Field("mainTheme", s.mainTheme);
    v.Field("lowPassMenuTime", s.lowPassMenuTime);
    v.Field("lowPassMenuValue", s.lowPassMenuValue);
    v.Field("lowPassGameTime", s.lowPassGameTime);
    v.Field("lowPassGameValue", s.lowPassGameValue);
    v.Field("duckVolume", s.duckVolume);
    v.Field("duckTime", s.duckTime);
  }
};

}  // namespace Orvane::Application::Settings
