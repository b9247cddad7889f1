/*
 * Replaces the level in two event-driven steps: the old one is cleared on PreReset, the new one is
 * made on Reset. The level number is wrapped onto the level list, and the chosen entry's three
 * blocks are instantiated and their pointers kept in the shared state. The path builder reads
 * those pointers back through the getters, so they must be set, and the blocks placed, before the
 * path is built.
 */
#include "game/world/GenerationManager.h"

#include <cmath>

#include "framework/entities/PoolsManager.h"
#include "framework/kernel/Events.h"
#include "framework/resources/SettingsManager.h"
#include "framework/scenes/PrefabsManager.h"
#include "game/flow/LevelsManager.h"
#include "game/world/Blocks.h"
#include "game/settings/Levels.h"
#include "game/world/PathBuilder.h"

namespace Orvane::Application::Managers {

using Orvane::Managers::PrefabsManager;

void GenerationManager::Subscribe() { Orvane::Events::Reset += Bind<&GenerationManager::OnReset>(); }

Settings::Levels& GenerationManager::GetLevels() {
  return Orvane::Managers::SettingsManager::GetSettings<Settings::Levels>();
}

std::int32_t GenerationManager::GetRepeatedLevelIndex(std::int32_t level, std::int32_t count) {
  // Single precision, as the list index has always been computed: the wrap of level - 1 onto
  // 0 .. count, then truncated (integer floor modulo for levels below 2^24).
  const float value = static_cast<float>(level - 1);
  // Level 7 with 5 entries gives 6 - floor(1.2) * 5 = 1; level 0 gives -1 - floor(-0.2) * 5 = 4,
  // because floor rounds down even below zero.
  const float length = static_cast<float>(count);
  float wrapped = value - std::floor(value / length) * length;
  // Rounding in the division can leave the result just outside the range, so both ends are pulled
  // back in before it becomes an index.
  if (wrapped >= length) wrapped -= length;
  if (wrapped < 0) wrapped = 0;
  return static_cast<std::int32_t>(wrapped);
}

std::int32_t GenerationManager::GetRepeatedLevelIndex() {
  return GetRepeatedLevelIndex(LevelsManager::GetCurrentLevelIndex(), static_cast<std::int32_t>(GetLevels().datas.size()));
}

void GenerationManager::InstantiateLevel() {
  const Settings::Levels::Data& data = GetLevels().datas.at(static_cast<std::size_t>(GetRepeatedLevelIndex()));
  state.currentFinishBlock = &PrefabsManager::Instantiate<Entities::FinishBlock>(data.finish);
  state.currentStartBlock = &PrefabsManager::Instantiate<Entities::StartBlock>(data.start);
  state.currentLevelBlock = &PrefabsManager::Instantiate<Entities::LevelBlock>(data.level);

  const engine::Transform& finishPivot = state.currentLevelBlock->FinishPivot();
  state.currentFinishBlock->transform().SetPosition(finishPivot.position());
  state.currentFinishBlock->transform().SetRotation(finishPivot.rotation());
  const engine::Transform& startPivot = state.currentLevelBlock->StartPivot();
  state.currentStartBlock->transform().SetPosition(startPivot.position());
  state.currentStartBlock->transform().SetRotation(startPivot.rotation());

  // The path comes last: its pieces are appended in world space, so moving a block afterwards
  // would leave the track behind.
  state.currentPath = &PrefabsManager::Instantiate<Entities::PathBuilder>(mainPathTemplate);
  state.currentPath->BuildPath();
}

void ElementsManager::Subscribe() { Orvane::Events::PreReset += Bind<&ElementsManager::OnPreReset>(); }

void ElementsManager::OnPreReset() {
  Orvane::Managers::PoolsManager::ClearPools<Entities::Element>();
  PrefabsManager::ClearPrefabs<Entities::Element>();
}

}  // namespace Orvane::Application::Managers
