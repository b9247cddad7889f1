#pragma once
// Orvane::SwitchType — which transition callbacks a switch runs (also StateMachine<T>::SwitchType).

namespace Orvane {

/// Bit flags: bit 0 runs the old state's OnExit, bit 1 the new state's OnEnter.
enum class SwitchType : unsigned {
  NoEvents = 0,
  FirePrevExitEvent = 1,
  FireNextEnterEvent = 2,
  Regular = 3,
};

constexpr SwitchType operator|(SwitchType a, SwitchType b) {
  return static_cast<SwitchType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
/// Whether `flags` has every bit of `bit`.
constexpr bool HasFlag(SwitchType flags, SwitchType bit) {
  return (static_cast<unsigned>(flags) & static_cast<unsigned>(bit)) == static_cast<unsigned>(bit);
}

}  // namespace Orvane
