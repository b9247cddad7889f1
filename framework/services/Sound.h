#pragma once
// Orvane::Sound — the user's sound-effects switch and the playing of sound effects.
//
// States: Enabled (0), Disabled (1), stored under "states.sound" and saved at once by Enable and
// Disable; at ApplicationLoaded the stored state is read (absent: Enabled when the settings'
// audio.sound.isEnableByDefault is set, else Disabled, and nothing is written). Disabling stops
// every sound player, spatial ones included; music is not touched. Main thread only.

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"
#include "framework/services/Reference.h"

namespace Orvane::Audio::Entities {
class Sound;
}

namespace Orvane {

class Sound : public StaticInitialization<Sound> {
 public:
  enum class State : std::int32_t { Enabled = 0, Disabled = 1 };

  static constexpr std::string_view storageKey = "states.sound";
  static inline State state = State::Enabled;

  static void Subscribe();
  /// Reads the stored state (see above).
  static void OnApplicationLoaded();

  /// Enabled, save, SoundEnabled.
  static void Enable();
  /// Disabled, save, SoundDisabled.
  static void Disable();
  /// Stop() on every active sound player (spatial ones included).
  static void Stop();
  /// Stores the state under "states.sound" and saves.
  static void SaveState();
  /// Sets the state only: no save, no event.
  static void SetState(State value) { state = value; }
  /// If different: Disabled → Disable then Stop; Enabled → Enable. Returns the state after.
  static State ChangeState(State value);
  /// Disabled → Enable; Enabled → Disable then Stop. Returns the new state.
  static State ToggleState();

  /// Plays on a SoundSpatial player when reference.spatial, else on a Sound player; nullptr
  /// while not Enabled, without a clip, or when the chance draw fails.
  static Audio::Entities::Sound* Play(const Audio::Reference& reference, float pitch, float volume, bool loop);
  static Audio::Entities::Sound* Play(const Audio::Reference& reference, float pitch);
  static Audio::Entities::Sound* Play(const Audio::Reference& reference, bool loop);
  /// One of `references`, picked uniformly, then as above; nullptr for an empty list.
  static Audio::Entities::Sound* Play(std::span<const Audio::Reference> references, float pitch, float volume, bool loop);
  static Audio::Entities::Sound* Play(std::span<const Audio::Reference> references, float pitch);
  static Audio::Entities::Sound* Play(std::span<const Audio::Reference> references, bool loop);

 private:
  friend StaticInitialization<Sound>;
  static void Initialize() { Subscribe(); }
  static const Audio::Reference* Pick(std::span<const Audio::Reference> references);
};

}  // namespace Orvane
