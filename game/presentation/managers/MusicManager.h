#pragma once
// Orvane::Application::Managers::MusicManager — the main theme and its low-pass filter: the theme
// plays (looping, as music) while music is switched on; start-up muffles it at once to the menu
// value; entering the menu glides to the menu value, entering play to the game value, and a
// failed level glides back to the menu value at the finish (a succeeded one keeps the game value
// until the next menu). The filter is the exposed parameter "lowpass" of the mixer of the main
// theme's output group. A new glide does not stop one already running; both write the value
// until they end. Without a main-theme clip nothing plays and no call has any effect.

#include <string_view>

#include "framework/kernel/StaticInitialization.h"
#include "framework/statemachines/StateMethod.h"

namespace Orvane::Audio::Entities {
class Music;
}
namespace engine {
class AudioMixer;
}

namespace Orvane::Application::Managers {

class MusicManager : public StaticInitialization<MusicManager> {
 public:
  static constexpr std::string_view lowpassFilterKey = "lowpass";

  /// MusicEnabled, MusicDisabled and ApplicationLoaded, in this order.
  static void Subscribe();
  static void OnApplicationLoaded();
  static void OnMusicEnabled() { PlayMainTheme(); }
  static void OnMusicDisabled() { StopMainTheme(); }
  static void PlayMainTheme();
  static void StopMainTheme();
  /// Whether the music settings' main theme has a clip.
  static bool IsMainThemeAwailable();
  /// Sets "lowpass" at once.
  static void SetLowPass(float target);
  /// Glides "lowpass" from its value now to `target` over `duration` seconds (linear).
  static void TweenLowPass(float duration, float target);

  /// The playing theme, nullptr when stopped.
  static Audio::Entities::Music* mainTheme() { return theme; }

 private:
  friend StaticInitialization<MusicManager>;
  static void Initialize() { Subscribe(); }
  static engine::AudioMixer* ThemeMixer();

  static void GlobalStateMenuEnter();
  static void GlobalStateGameEnter();
  static void GlobalStateFinishEnter();

  static inline Audio::Entities::Music* theme = nullptr;

 public:
  ORVANE_STATE_METHODS(MusicManager, StaticInitialization<MusicManager>,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateMenuEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter),
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateFinishEnter))
};

}  // namespace Orvane::Application::Managers
