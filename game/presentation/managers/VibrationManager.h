#pragma once
// Orvane::Application::Managers::VibrationManager — confirms that vibration was switched on with
// one heavy vibration; switching it off vibrates nothing.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Managers {

class VibrationManager : public StaticInitialization<VibrationManager> {
 public:
  /// VibrationEnabled and VibrationDisabled.
  static void Subscribe();
  static void OnVibrationEnabled();
  static void OnVibrationDisabled() {}

 private:
  friend StaticInitialization<VibrationManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
