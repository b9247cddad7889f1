#pragma once
// The desktop's leaderboards and achievements screen, drawn over the game: the best scores of
// every leaderboard in the settings (services.leaderboards) and the local player's achievement
// progress, with a Close button. Reached from the menu: while the menu screen shows, a "Scores"
// button (top left) opens it through Services::ShowLeaderboards, and a "Privacy" button beside it
// reopens the consent dialog (Permissions::ShowPrivacySettings).

namespace engine {
class World;
}

namespace Orvane::Bridges {

class ScoresView {
 public:
  static void Show(engine::World& world);
  static void Close(engine::World& world);
  static bool IsShown(engine::World& world);
  /// Installs showLeaderboards / showAchievements and the menu's buttons.
  static void Install();
  /// Shows or hides the menu's buttons (the UI state machine calls it with each screen).
  static void SetMenuButtonsVisible(engine::World& world, bool visible);
};

}  // namespace Orvane::Bridges
