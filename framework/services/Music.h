#pragma once
// Orvane::Music — the user's music switch and the playing of music.
//
// States: Enabled (0), Disabled (1) and Paused (2, while the application is paused with audio;
// never stored). The choice is stored under "states.music" and saved at once by Enable, Disable
// and Resume; at ApplicationLoaded the stored state is read (absent: Enabled when the settings'
// audio.music.isEnableByDefault is set, else Disabled, and nothing is written), then forced to
// Disabled for this run when IsAvailable() is false. When the native plugin is installed at
// initialisation, its Music "isAvailable" is the check. Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"
#include "framework/services/Reference.h"

namespace Orvane::Audio::Entities {
class Music;
}

namespace Orvane {

class Music : public StaticInitialization<Music> {
 public:
  enum class State : std::int32_t { Enabled = 0, Disabled = 1, Paused = 2 };
  using AvailabilityCheck = bool (*)();

  static constexpr std::string_view storageKey = "states.music";
  static inline State state = State::Enabled;
  /// Whether music may play on this device; a platform bridge replaces it before load.
  static inline AvailabilityCheck isAvailable = nullptr;

  static void Subscribe();
  /// Reads the stored state (see above).
  static void OnApplicationLoaded();
  static bool IsAvailable();

  /// Enabled, save, MusicEnabled.
  static void Enable();
  /// Disabled, save, MusicDisabled.
  static void Disable();
  /// Paused (not saved), PauseSounds(), MusicPaused.
  static void Pause();
  /// Enabled, save, ResumeSounds(), MusicResumed.
  static void Resume();
  /// StopSounds(), MusicStopped.
  static void Stop();
  static void PauseSounds();
  static void ResumeSounds();
  static void StopSounds();
  /// Stores the state under "states.music" and saves.
  static void SaveState();
  /// Sets the state only: no save, no event.
  static void SetState(State value) { state = value; }
  /// Moves to `value` through Pause / Disable+Stop / Enable / Resume; returns the state after.
  static State ChangeState(State value);
  /// Paused → Resume, Disabled → Enable, Enabled → Disable then Stop; returns the new state.
  static State ToggleState();

  /// Plays on a music player when Enabled and the chance draw passes; nullptr otherwise.
  static Audio::Entities::Music* Play(const Audio::Reference& reference, float pitch, float volume, bool loop);
  static Audio::Entities::Music* Play(const Audio::Reference& reference, float pitch);
  static Audio::Entities::Music* Play(const Audio::Reference& reference, bool loop);

 private:
  friend StaticInitialization<Music>;
  static void Initialize();
};

}  // namespace Orvane
