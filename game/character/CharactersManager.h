#pragma once
// Orvane::Application::Managers::CharactersManager — the current player. On every PostReset it
// takes a Player from its pool, placed at the origin before it is created (its reset then moves
// it to the start of the new track), keeps it as `player` and raises PlayerSpawned.

#include "framework/kernel/StaticInitialization.h"

namespace Orvane::Application::Entities {
class Player;
}

namespace Orvane::Application::Managers {

class CharactersManager : public StaticInitialization<CharactersManager> {
 public:
  /// The current player; null before the first spawn.
  static inline Entities::Player* player = nullptr;

  /// OnPostReset to PostReset.
  static void Subscribe();
  static void OnPostReset() { CreatePlayer(); }
  /// A Player from its pool at the origin; `player`; PlayerSpawned.
  static void CreatePlayer();

 private:
  friend StaticInitialization<CharactersManager>;
  static void Initialize() { Subscribe(); }
};

}  // namespace Orvane::Application::Managers
