#pragma once
// The publisher's SDK on the desktop, installed into the framework's facades at load:
//
//   adverts      Banner, Interstitial (show only: IsAvailable stays false), Incentivized (show and
//                availability), Promotion: placeholder overlays (PlaceholderAdverts). No
//                interstitial is shown before the first level of the run has finished (none is
//                "filled" yet), so the menu at launch is never covered by one
//   analytics    level and stage started / succeeded / failed, item gained / lost, appended to
//                analytics.jsonl (AnalyticsLog); nothing is installed for "finished"; nothing
//                is recorded once the player declined the privacy consent
//   publisher    the aggressive promotion shows a rate-the-game dialog; the publisher's
//                identifiers are not available (NotImplemented)
//   permissions  the privacy consent dialog (ConsentDialog): shown at ApplicationStarted when no
//                answer is stored, reopened by ShowPrivacySettings; the settings are available
//
// Main thread only.

#include <optional>

namespace engine {
class LoadPhases;
}

namespace Orvane::Bridges {

struct PublisherOptions {
  /// The consent answer given in advance (stored at load; the dialog is not shown).
  std::optional<bool> consent;
  /// Whether the dialog may be shown when no answer is stored (false for headless runs that
  /// did not ask for it: they are never stuck behind it).
  bool askConsent = true;
  /// Seconds a full-screen placeholder advert stays.
  float advertSeconds = 5.0f;
};

class PublisherBridge {
 public:
  /// Adds every function to the facades (once per process).
  static void Install(const PublisherOptions& options);
  /// Adds Install to the SubsystemRegistration phase.
  static void AddLoadEntryPoints(engine::LoadPhases& phases, const PublisherOptions& options);
};

}  // namespace Orvane::Bridges
