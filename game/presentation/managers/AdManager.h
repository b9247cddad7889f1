#pragma once
// Orvane::Application::Managers::AdManager — asks for an interstitial advert between levels: at
// every PreReset, unless the level just played is the `rateLevel` level (where the rating prompt
// is offered instead), with the placement "ad_interstitial_level_finished". The Interstitial
// facade decides whether one is shown (the ad switch, a bridge). The first reset after start-up
// asks too: the level index is still 0 then.

#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Managers {

class AdManager : public StaticInitialization<AdManager> {
 public:
  static constexpr std::string_view interstitialTag = "ad_interstitial_";
  static constexpr std::string_view incentivizedTag = "ad_rewarded_";
  static constexpr std::string_view interstitialLevelFinishedTag = "ad_interstitial_level_finished";

  /// PreReset. It must come before LevelsManager's, which moves the level index on.
  static void Subscribe();
  static void OnPreReset();

 private:
  friend StaticInitialization<AdManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
