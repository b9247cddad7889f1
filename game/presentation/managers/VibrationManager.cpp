/*
 * Binds two static handlers to the vibration switch events; only the one for switching on has a
 * body, and no state is kept between calls.
 */
#include "game/presentation/managers/VibrationManager.h"

#include "framework/services/Vibration.h"
#include "game/events/Events.h"

namespace Orvane::Application::Managers {

void VibrationManager::Subscribe() {
  Events::VibrationEnabled += Bind<&VibrationManager::OnVibrationEnabled>();
  Events::VibrationDisabled += Bind<&VibrationManager::OnVibrationDisabled>();
}

void VibrationManager::OnVibrationEnabled() { Orvane::Vibration::Vibrate(Orvane::Vibration::Style::Heavy); }

}  // namespace Orvane::Application::Managers
