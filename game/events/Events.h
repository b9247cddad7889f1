#pragma once
// Orvane::Application::Events — the game's events. Derives from the framework's registry, so
// game code reaches every event as Events::Name.
//
// Register() adds this registry's table to the shared name dictionary after the framework's; the
// application calls it at load, before anything looks an event up by name.

#include <string>

#include "engine/core/Vector2.h"
#include "framework/kernel/Events.h"

namespace Orvane::Application::Settings {
class Scheme;
/// Trace text of a scheme payload: "null" or "Scheme".
void AppendTraceValue(std::string& out, Scheme* scheme);
}  // namespace Orvane::Application::Settings

// The game's events in declaration order: X(Name, payload types...).
#define ORVANE_GAME_EVENTS(X)                                               \
  X(PointerDown)                                                            \
  X(PointerUp)                                                              \
  X(PointerMove, ::engine::Vector2) /* delta */                             \
  X(CurrencyChanged)                                                        \
  X(GameShowed)                                                             \
  X(GameHidden)                                                             \
  X(PlayerSpawned)                                                          \
  X(PlayerLosed)                                                            \
  X(PlayerFinished)                                                         \
  X(PlayerGrowthUpdated, int) /* growthValue */                             \
  X(PlayerGrowthIncreased)                                                  \
  X(PlayerGrowthDecreased)                                                  \
  X(PlayerFillIncreased)                                                    \
  X(PlayerFillDecreased)                                                    \
  X(PlayerCollectedRightColor)                                              \
  X(PlayerCollectedWrongColor)                                              \
  X(PlayerTriggeredChangeColorScreen)                                       \
  X(PlayerHittedObstackle)                                                  \
  X(PlayerJumpedOnTrampoline)                                               \
  X(PlayerGrounded)                                                         \
  X(PlayerFootstepOccurred)                                                 \
  X(RequestBlackFadeReset)                                                  \
  X(SettingsChanged)                                                        \
  X(SchemeSettingsChanged, ::Orvane::Application::Settings::Scheme*) /* scheme */

namespace Orvane::Application {

class Events : public Orvane::Events {
 public:
  /// Adds the game's table to the shared dictionary (once; later calls do nothing).
  static void Register();
  /// The game's registration table, in declaration order.
  static std::span<const EventRegistry::Entry> GameTable();

  // The events, in declaration order.
  ORVANE_GAME_EVENTS(ORVANE_DECLARE_EVENT)
};

}  // namespace Orvane::Application
