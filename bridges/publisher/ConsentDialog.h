#pragma once
// The privacy consent dialog of the desktop: asked on the first launch, answer stored under
// "privacy.consent" (1 accepted, 0 declined) and announced as PrivacyAccepted / PrivacyRejected.
// Reopening (Permissions::ShowPrivacySettings) forgets the answer and asks again. A run can
// answer in advance (the command line's --consent), which stores the answer and shows nothing.

#include <optional>
#include <string_view>

namespace engine {
class World;
}

namespace Orvane::Bridges {

class ConsentDialog {
 public:
  static constexpr std::string_view storageKey = "privacy.consent";

  /// The stored answer, none when never asked.
  static std::optional<bool> StoredAnswer();
  /// Stores the answer, saves, raises PrivacyAccepted or PrivacyRejected and closes the dialog.
  static void Answer(bool accepted);
  /// Shows the dialog in `world` (once; a second call while it is up does nothing).
  static void Show(engine::World& world);
  static bool IsShown(engine::World& world);
  /// Forgets the stored answer and shows the dialog again.
  static void Reopen(engine::World& world);
};

}  // namespace Orvane::Bridges
