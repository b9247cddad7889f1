#pragma once
// Orvane::Application::Managers::GenerationManager — builds the level on every reset: the
// finish, start and level blocks of the level list's entry for the current level number, the
// start and finish blocks placed at the level block's pivots, and the main path stitched from
// their pieces (the track the character follows).
//
//   PathComponent* track = GenerationManager::GetCurrentPath()->GetPath();
//
// The block and path references are the current level's; between PreReset (which destroys
// them) and the next Reset they are stale. Main thread only.

#include <cstdint>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Entities {
class BaseBlock;
class FinishBlock;
class LevelBlock;
class PathBuilder;
class StartBlock;
}  // namespace Orvane::Application::Entities

namespace Orvane::Application::Settings {
class Levels;
}

namespace Orvane::Application::Managers {

namespace detail {
// The manager's static state, all in one place.
struct GenerationState {
  Entities::LevelBlock* currentLevelBlock = nullptr;
  Entities::FinishBlock* currentFinishBlock = nullptr;
  Entities::StartBlock* currentStartBlock = nullptr;
  Entities::PathBuilder* currentPath = nullptr;
};
}  // namespace detail

class GenerationManager : public StaticInitialization<GenerationManager> {
 public:
  /// The main path's template, under "Prefabs".
  static constexpr std::string_view mainPathTemplate = "Generation/MainPath";

  /// OnReset to Events::Reset.
  static void Subscribe();
  static void OnReset() { InstantiateLevel(); }

  /// The index into the level list for the current level number: (level - 1) wrapped onto
  /// 0 .. N-1 (level 1 plays the first entry; level 0 the last).
  static std::int32_t GetRepeatedLevelIndex();
  /// The same for a given level number and list length (N >= 1).
  static std::int32_t GetRepeatedLevelIndex(std::int32_t level, std::int32_t count);
  /// Instantiates the finish, start and level blocks, places the start and finish blocks at the
  /// level block's pivots, instantiates the main path and builds it.
  static void InstantiateLevel();

  static Entities::LevelBlock* GetCurrentLevelBlock() { return state.currentLevelBlock; }
  static Entities::StartBlock* GetCurrentStartBlock() { return state.currentStartBlock; }
  static Entities::FinishBlock* GetCurrentFinishBlock() { return state.currentFinishBlock; }
  static Entities::PathBuilder* GetCurrentPath() { return state.currentPath; }

  /// The level list (the settings manager's Levels asset).
  static Settings::Levels& GetLevels();

 private:
  friend StaticInitialization<GenerationManager>;
  static void Initialize() { Subscribe(); }

  static inline detail::GenerationState state;
};

/// Clears the previous level at PreReset: every pool of Element templates (the player and the
/// particles go back), then every Element made from a template (blocks, the main path).
class ElementsManager : public StaticInitialization<ElementsManager> {
 public:
  /// OnPreReset to Events::PreReset.
  static void Subscribe();
  static void OnPreReset();

 private:
  friend StaticInitialization<ElementsManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
