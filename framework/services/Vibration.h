#pragma once
// Orvane::Vibration — the user's vibration switch and the device's vibration.
//
// States: Enabled (0), Disabled (1), stored under "states.vibration". At ApplicationLoaded the
// stored state is read (absent: Enabled when the settings' vibration.isEnableByDefault is set,
// else Disabled, nothing written), then forced to Disabled for this run when IsAvailable() is
// false. Vibrate does nothing while Disabled or without an installed platform call.
//
// The platform call: when the native plugin is installed at initialisation, `vibrate` and
// `isAvailable` go through it (Vibration "vibrate" / "isAvailable"), and requests less than
// 20 ms after the last one sent are dropped. Without it (desktop) nothing vibrates and the
// feature is not available. Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Vibration : public StaticInitialization<Vibration> {
 public:
  enum class State : std::int32_t { Enabled = 0, Disabled = 1 };
  enum class Style : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };
  using VibrateFunction = void (*)(Style style);
  using AvailabilityCheck = bool (*)();

  static constexpr std::string_view storageKey = "states.vibration";
  /// Requests closer together than this to the native call are dropped.
  static constexpr std::int64_t minimumIntervalMilliseconds = 20;

  static inline State state = State::Enabled;
  /// The platform's vibration call; nullptr until a bridge installs one.
  static inline VibrateFunction vibrate = nullptr;
  /// The availability check; the default reports false.
  static inline AvailabilityCheck isAvailable = nullptr;

  static void Subscribe();
  static void OnApplicationLoaded();
  static bool IsAvailable();
  /// vibrate(style) when Enabled and installed; otherwise nothing.
  static void Vibrate(Style style);
  /// If different: set, VibrationDisabled / VibrationEnabled, save, VibrationStateChanged.
  static State ChangeState(State value);
  /// Flips the state raising its specific event, then saves and raises VibrationStateChanged.
  static State ToggleState();
  /// Stores the state under "states.vibration" and saves.
  static void SaveState();

  /// Installs the native plugin's calls as `vibrate` (rate-limited) and `isAvailable`.
  static void InstallNativeBridge();

 private:
  friend StaticInitialization<Vibration>;
  static void Initialize();
  static void RaiseSpecific();
};

}  // namespace Orvane
