#pragma once
// Game services on the desktop: a local account, leaderboards and achievements kept in SQLite
// in the data directory ("services.db": WAL, synchronous=FULL, one transaction per report).
// Installed as the social interface of Orvane::Services: authentication opens (or makes) the
// local account and succeeds unless the store cannot be opened; scores keep every report and a
// leaderboard shows each player's best; achievement progress only grows (0-100 %).
//
// A store that cannot be read as one is moved aside (".corrupt-<time>", logged with its path)
// and a new one is started, so nothing is lost silently and the game goes on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class LoadPhases;
}

namespace Orvane::Bridges {

class LocalGameServices {
 public:
  static constexpr const char* fileName = "services.db";

  struct Score {
    std::string player;
    std::int64_t value = 0;
  };
  struct Achievement {
    std::string id;
    double percent = 0.0;
  };

  /// The store in use.
  static std::filesystem::path FilePath();
  /// Opens the store and the local account (made on first use, named `defaultName`); the
  /// player's name, none when the store cannot be opened (logged).
  static std::optional<std::string> SignIn(const std::string& defaultName = "Player");
  /// Records `value` for the local player; false when the store refuses (logged).
  static bool ReportScore(const std::string& leaderboard, std::int64_t value);
  /// Raises the local player's progress of `achievement` to `percent` (clamped to 0-100).
  static bool ReportProgress(const std::string& achievement, double percent);
  /// The best score of each player, highest first, at most `limit`.
  static std::vector<Score> Leaderboard(const std::string& leaderboard, int limit = 10);
  /// The local player's progress of every achievement reported, by id.
  static std::vector<Achievement> Achievements();
  /// Closes the store (tests, shutdown).
  static void Close();

  /// Installs the social interface into Orvane::Services, and reports each finished level to
  /// the settings' first leaderboard (the highest level reached).
  static void Install();
  /// Adds Install (SubsystemRegistration) and the scores screen with its menu buttons
  /// (AfterSceneLoad, once the UI state machine exists).
  static void AddLoadEntryPoints(engine::LoadPhases& phases);
};

}  // namespace Orvane::Bridges
