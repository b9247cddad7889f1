/*
 * Drives a level from start to end on top of three numbers: saved, current and previous. A reset
 * copies saved into current, entering the global Game state starts the level, and the player's
 * loss or finish ends it and moves the machine to Finish. Only success raises the saved number, so
 * the next reset either advances or repeats the level.
 */
#include "game/flow/LevelsManager.h"

#include "framework/services/Publisher.h"
#include "game/settings/SettingsManager.h"

#include <limits>

#include "framework/resources/StorageManager.h"
#include "game/events/Events.h"
#include "game/flow/GlobalStateMachine.h"

namespace Orvane::Application::Managers {

using Orvane::Managers::StorageManager;

void LevelsManager::Initialize() {
  Load();
  Subscribe();
}

void LevelsManager::Load() { state.currentSavedLevelIndex = StorageManager::GetInt(levelStorageKey, 1); }

void LevelsManager::Save() {
  StorageManager::SetInt(levelStorageKey, state.currentSavedLevelIndex);
  StorageManager::Save();
}

void LevelsManager::Subscribe() {
  Events::PreReset += Bind<&LevelsManager::OnPreReset>();
  Events::PlayerLosed += Bind<&LevelsManager::OnPlayerLosed>();
  Events::PlayerFinished += Bind<&LevelsManager::OnPlayerFinished>();
}

void LevelsManager::GlobalStateGameEnter() {
  // Game can be entered again within one level; the flag keeps LevelStarted to one call until the
  // next reset clears it.
  if (!state.isCurrentLevelStarted) PerformLevelStart();
}

void LevelsManager::PerformLevelStart() {
  state.isCurrentLevelStarted = true;
  Events::LevelStarted.Call(state.currentLevelIndex);
}

void LevelsManager::PerformLevelFailed() {
  state.isCurrentLevelSucceed = false;
  state.isCurrentLevelFinished = true;
  Events::LevelFailed.Call(state.currentLevelIndex, 0);
  Events::LevelFinished.Call(state.currentLevelIndex);
  BaseGlobalStateMachine::GetInstance().ChangeState<Controllers::GlobalStateMachine::Finish>();
}

void LevelsManager::PerformLevelSucceed() {
  state.isCurrentLevelSucceed = true;
  state.isCurrentLevelFinished = true;
  // The number comes from the store unchecked; the last level number stays the last instead of
  // overflowing.
  if (state.currentSavedLevelIndex < std::numeric_limits<std::int32_t>::max()) state.currentSavedLevelIndex += 1;
  Save();
  Events::LevelSucceed.Call(state.currentLevelIndex, 0);
  Events::LevelFinished.Call(state.currentLevelIndex);
  BaseGlobalStateMachine::GetInstance().ChangeState<Controllers::GlobalStateMachine::Finish>();
  // Compares the level just finished, not the saved number, which is already one higher: with
  // rateLevel 5, finishing level 5 matches while the saved number is 6.
  if (state.currentLevelIndex == Application::Managers::SettingsManager::settings().rateLevel) {
    Publisher::EnableAggressivePromotion();
  }
}

void LevelsManager::OnPreReset() {
  ResetIndexes();
  state.isCurrentLevelSucceed = false;
  state.isCurrentLevelStarted = false;
  state.isCurrentLevelFinished = false;
}

void LevelsManager::ResetIndexes() {
  // Previous must be taken before current is overwritten. After winning level 3 this gives
  // previous 3 and current 4; after losing it both are 3, which IsCurrentLevelRestarted reads as a
  // restart. The first reset of a new player goes from 0 to 1.
  state.previousLevelIndex = state.currentLevelIndex;
  state.currentLevelIndex = state.currentSavedLevelIndex;
}

}  // namespace Orvane::Application::Managers
