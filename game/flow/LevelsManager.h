#pragma once
// Orvane::Application::Managers::LevelsManager — which level is played, whether it has started,
// finished and succeeded; the saved progress; the level events; the end of a run.
//
// Level numbers start at 1 and grow without bound (generation wraps them onto the configured
// layouts). The saved number ("values.level") is the level the player plays next: it changes on
// success only, and is written and saved before any event of that success is raised, so quitting
// on the finish screen keeps the progress. Each reset makes the saved number current.
//
// Inside one end of a level the order is: flags, (on success) the save, LevelSucceed or
// LevelFailed (score 0), LevelFinished, then the global machine enters Finish. Nothing guards a
// second end within one level: callers end a level at most once. All state is static, in one
// place. Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"
#include "framework/statemachines/StateMethod.h"

namespace Orvane::Application::Managers {

namespace detail {
// The manager's static state, all in one place.
struct LevelsState {
  std::int32_t currentSavedLevelIndex = 1;
  std::int32_t currentLevelIndex = 0;
  std::int32_t previousLevelIndex = 0;
  bool isCurrentLevelStarted = false;
  bool isCurrentLevelFinished = false;
  bool isCurrentLevelSucceed = false;
};
}  // namespace detail

class LevelsManager : public StaticInitialization<LevelsManager> {
 public:
  static constexpr std::string_view levelStorageKey = "values.level";

  /// currentSavedLevelIndex = the stored "values.level" (1 when absent).
  static void Load();
  /// Stores currentSavedLevelIndex under "values.level" and saves the store.
  static void Save();
  /// OnPreReset to PreReset, OnPlayerLosed to PlayerLosed, OnPlayerFinished to PlayerFinished.
  static void Subscribe();

  /// Marks the level started and raises LevelStarted(current level).
  static void PerformLevelStart();
  /// Ends the level as failed: LevelFailed(level, 0), LevelFinished(level), global Finish.
  static void PerformLevelFailed();
  /// Ends the level as succeeded: saves the next number at once, LevelSucceed(level, 0),
  /// LevelFinished(level), global Finish.
  static void PerformLevelSucceed();

  static void OnPlayerLosed() { PerformLevelFailed(); }
  static void OnPlayerFinished() { PerformLevelSucceed(); }
  /// ResetIndexes(), then every per-level flag cleared.
  static void OnPreReset();
  /// previous = current; current = saved.
  static void ResetIndexes();

  /// The level being played (or shown in the menu); 0 before the first reset.
  static std::int32_t GetCurrentLevelIndex() { return state.currentLevelIndex; }
  /// The level the player plays next (the persisted progress).
  static std::int32_t GetCurrentSavedLevelIndex() { return state.currentSavedLevelIndex; }
  /// The current level before the last reset.
  static std::int32_t GetPreviousLevelIndex() { return state.previousLevelIndex; }
  static bool IsCurrentLevelStarted() { return state.isCurrentLevelStarted; }
  static bool IsCurrentLevelFinished() { return state.isCurrentLevelFinished; }
  static bool IsCurrentLevelSucceed() { return state.isCurrentLevelSucceed; }
  /// The same level as before the last reset (true after a failed level).
  static bool IsCurrentLevelRestarted() { return state.currentLevelIndex == state.previousLevelIndex; }
  /// Always 0: no progress measure is defined.
  static float GetCurrentLevelProgress() { return 0.0f; }
  /// Debugging: the saved number, effective at the next reset; nothing is stored.
  static void SetCurrentLevelIndex(std::int32_t level) { state.currentSavedLevelIndex = level; }

 private:
  friend StaticInitialization<LevelsManager>;
  /// Load(), then Subscribe().
  static void Initialize();
  /// On every entry into the global Game state: starts the level unless it has started.
  static void GlobalStateGameEnter();

  static inline detail::LevelsState state;

 public:
  ORVANE_STATE_METHODS(LevelsManager, StaticInitialization<LevelsManager>,
                       ORVANE_GLOBAL_STATE_METHOD(GlobalStateGameEnter))
};

}  // namespace Orvane::Application::Managers
