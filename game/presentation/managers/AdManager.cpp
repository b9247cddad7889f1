/*
 * Turns PreReset into a request for an advert, judged by the level index as it stands at that
 * moment.
 */
#include "game/presentation/managers/AdManager.h"

#include <string>

#include "framework/services/Interstitial.h"
#include "game/events/Events.h"
#include "game/flow/LevelsManager.h"
#include "game/settings/SettingsManager.h"

namespace Orvane::Application::Managers {

void AdManager::Subscribe() { Events::PreReset += Bind<&AdManager::OnPreReset>(); }

void AdManager::OnPreReset() {
  if (LevelsManager::GetCurrentLevelIndex() == SettingsManager::settings().rateLevel) return;
  // Built once, on the first call past the check, then reused.
  static const std::string tag(interstitialLevelFinishedTag);
  Orvane::Interstitial::Show(tag);
}

}  // namespace Orvane::Application::Managers
