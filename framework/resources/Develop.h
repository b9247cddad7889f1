#pragma once
// Orvane::Develop — the persisted develop-mode switch for test-only content.
//
// The state written is stored under "states.develop" and saved at once; the state reported is
// fixed at Disabled, so develop-only content never shows in this game.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Develop : public StaticInitialization<Develop> {
 public:
  enum class State : std::int32_t { Enabled = 0, Disabled = 1 };

  static constexpr std::string_view storageKey = "states.develop";

  /// Always false: the reported state is fixed.
  static bool IsEnabled() { return state() == State::Enabled; }
  /// Always Disabled, whatever is stored.
  static State state() { return State::Disabled; }
  /// Stores `value` under "states.develop" and saves.
  static void SetStateValue(State value);

  /// Writes Enabled, then raises DevelopEnabled.
  static void Enable();
  /// Writes Disabled, then raises DevelopDisabled.
  static void Disable();
  /// Writes `value` only, no event.
  static void SetState(State value) { SetStateValue(value); }
  /// Enable() when `value` is Enabled; returns the reported state.
  static State ChangeState(State value);
  /// Enable(); returns the reported state.
  static State ToggleState();

 private:
  friend StaticInitialization<Develop>;
  static void Initialize() {}
};

}  // namespace Orvane
