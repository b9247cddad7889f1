#pragma once
// Orvane::Ad — the user's advert switch. States: Enabled (0), Disabled (1), stored under
// "states.ad" (absent: Enabled). The stored state is read at ApplicationLoaded. Enable and
// Disable save at once and raise AdEnabled / AdDisabled; the banner follows those events.
// Interstitials, the square widget and promotions are suppressed while Disabled; rewarded
// adverts are not. Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Ad : public StaticInitialization<Ad> {
 public:
  enum class State : std::int32_t { Enabled = 0, Disabled = 1 };

  static constexpr std::string_view storageKey = "states.ad";
  static inline State state = State::Enabled;

  static void Subscribe();
  /// state = the stored integer under "states.ad" (0 when absent).
  static void OnApplicationLoaded();
  /// state = Enabled, save, AdEnabled.
  static void Enable();
  /// state = Disabled, save, AdDisabled.
  static void Disable();
  /// Stores the state under "states.ad" and saves.
  static void SaveState();
  /// Sets the state only: nothing saved, nothing raised.
  static void SetState(State value);
  /// If different: Disable() or Enable().
  static void ChangeState(State value);
  /// Disabled → Enable(), Enabled → Disable().
  static void ToggleState();
  /// state is Disabled.
  static bool IsOff() { return state == State::Disabled; }

 private:
  friend StaticInitialization<Ad>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane
