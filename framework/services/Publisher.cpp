#include "framework/services/Publisher.h"

#include "framework/kernel/DependenciesManager.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/Exceptions.h"

namespace Orvane {

void Publisher::EnableAggressivePromotion() {
  Managers::DependenciesManager::ValidateDependency<Exceptions::NotSupportedPublisherDependency>(
      reinterpret_cast<const void*>(enableAggressivePromotion));
  if (enableAggressivePromotion != nullptr) enableAggressivePromotion();
  Events::PublisherAggressivePromotionEnabled.Call();
}

}  // namespace Orvane
