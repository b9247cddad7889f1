#pragma once
// Orvane::Gyroscope — the user's gyroscope switch and the device's rotation rate.
//
// States: Enabled (0), Disabled (1), stored under "states.gyroscope"; at ApplicationLoaded the
// stored state is read with Enabled as the default (availability is not applied). The rotation
// rate comes from `rotationRate`, which a platform with a gyroscope installs together with
// `isAvailable`; without one (desktop) the gyroscope is not available and the rate is zero.
// Main thread only.

#include <cstdint>
#include <string_view>

#include "engine/core/Vector3.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Gyroscope : public StaticInitialization<Gyroscope> {
 public:
  enum class State : std::int32_t { Enabled = 0, Disabled = 1 };
  using AvailabilityCheck = bool (*)();
  using RotationRateFunction = engine::Vector3 (*)();

  static constexpr std::string_view storageKey = "states.gyroscope";
  static inline State state = State::Enabled;
  /// Whether the device's gyroscope input is on; the default reports false.
  static inline AvailabilityCheck isAvailable = nullptr;
  /// The device's rotation rate (radians per second); nullptr: none.
  static inline RotationRateFunction rotationRate = nullptr;

  static void Subscribe();
  static void OnApplicationLoaded();
  static bool IsAvailable();
  /// The rotation rate when Enabled; zero when Disabled or without a gyroscope.
  static engine::Vector3 GetRotation();
  /// If different: set, GyroscopeDisabled / GyroscopeEnabled, save, GyroscopeStateChanged.
  static State ChangeState(State value);
  /// Flips the state raising its specific event, then saves and raises GyroscopeStateChanged.
  static State ToggleState();
  /// Stores the state under "states.gyroscope" and saves.
  static void SaveState();

 private:
  friend StaticInitialization<Gyroscope>;
  static void Initialize();
  static void RaiseSpecific();
};

}  // namespace Orvane
