#pragma once
// Orvane::Services — the player's game-services account: authentication, leaderboards and
// achievements, through the platform's social interface (the `social` functions a bridge
// installs; without one every authentication fails).
//
// Connection attempts are remembered: an attempt under way or failed sets
// isServicesDisconnected, and automatic attempts (score and achievement reports) are then skipped
// until the user asks (showing leaderboards or achievements, or Connect()). The flags last for
// the run. Main thread; the platform answers on the main thread.

#include <cstdint>
#include <functional>
#include <string>

#include "framework/kernel/Multicast.h"
#include "framework/kernel/StaticInitialization.h"

namespace Orvane {

class Services : public StaticInitialization<Services> {
 public:
  enum class Result : std::int32_t { None = 0, Succeed = 1, Failed = 2 };
  using ServicesDelegate = std::function<void(Result)>;
  using Answer = std::function<void(bool success)>;

  /// The platform's social interface.
  struct Social {
    Multicast<void(Answer answer)> authenticate;
    Multicast<void(const std::string& leaderboard, std::int64_t value, Answer answer)> reportScore;
    Multicast<void(const std::string& achievement, double percent, Answer answer)> reportProgress;
    Multicast<void()> showLeaderboards;
    Multicast<void()> showAchievements;
    Multicast<std::string()> playerName;
    /// A resource path or file of the player's picture ("" when none).
    Multicast<std::string()> playerImage;
  };

  static inline bool isServicesConnected = false;
  static inline bool isServicesDisconnected = false;
  static inline Multicast<void()> activate;
  /// Whether game services exist on this device (default: true).
  static inline std::function<bool()> isAvailable;
  /// Whether the user is connected (default: isServicesConnected).
  static inline std::function<bool()> isConnected;
  static inline Social social;

  static void Subscribe();
  static void OnServicesConnected();
  static void OnServicesDisconnected();
  static bool IsConnected();
  static bool IsAvailable();
  static void Activate() { activate(); }

  /// Connects unless connected; automatic attempts (manual false) are skipped after a failure.
  static void Connect(bool manual, Answer action);
  static void Connect(Answer action) { Connect(true, std::move(action)); }
  static void Connect() { Connect(true, nullptr); }
  /// Not supported: Exceptions::NotImplemented.
  [[noreturn]] static void Disconnect();

  static void ShowLeaderboards();
  static void ShowAchievements();
  /// Reports `value` to the leaderboard of the settings' services.leaderboards[index].
  static void UpdateLeaderboard(int index, std::int64_t value, ServicesDelegate delegate);
  /// Reports progress `value` (percent) of achievement `id`.
  static void UpdateAchievement(const std::string& id, float value, ServicesDelegate delegate);
  static void UpdateAchievement(const std::string& id, ServicesDelegate delegate) {
    UpdateAchievement(id, 100.0f, std::move(delegate));
  }
  static std::string GetPlayerName();
  static std::string GetPlayerImage();

 private:
  friend StaticInitialization<Services>;
  static void Initialize();
};

}  // namespace Orvane
