/*
 * Serves the maker's accounts and keys straight from the settings' publisher section, and forwards
 * the aggressive promotion to the bridge before announcing it.
 */
#include "framework/services/Publisher.h"

#include "framework/kernel/DependenciesManager.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"
#include "framework/resources/SettingsManager.h"

namespace Orvane {
namespace {
// The getters hand out references into this section, not copies, so a caller keeping a value
// beyond the settings' lifetime must copy it.
const Settings::Publisher& Configured() { return Managers::SettingsManager::settings().publisher; }
}  // namespace

void Publisher::EnableAggressivePromotion() {
  // Runs first, so if validation throws, neither the call nor the event follows.
  Managers::DependenciesManager::ValidateDependency<Exceptions::NotSupportedPublisherDependency>(
      &enableAggressivePromotion);
  enableAggressivePromotion();
  Events::PublisherAggressivePromotionEnabled.Call();
}

const std::string& Publisher::GetTwitterId() { return Configured().twitterId; }
const std::string& Publisher::GetTwitterName() { return Configured().twitterName; }
const std::string& Publisher::GetFacebookId() { return Configured().facebookId; }
const std::string& Publisher::GetInstagramId() { return Configured().instagramId; }
const std::string& Publisher::GetYoutubeId() { return Configured().youtubeId; }
const std::string& Publisher::GetTenjinId() { return Configured().tenjinId; }
const std::string& Publisher::GetApplovinId() { return Configured().applovinId; }
// Reads no setting, unlike its neighbours: calling it ends in an exception.
const std::string& Publisher::GetHeyzapId() { throw Exceptions::NotImplemented(); }

}  // namespace Orvane
