#include "game/LoadEntryPoints.h"

#include "engine/core/LoadPhases.h"
#include "game/events/Events.h"
#include "game/settings/GameSettingsClasses.h"

namespace Orvane::Application {

void AddGameLoadEntryPoints(engine::LoadPhases& phases, engine::World& /*world*/) {
  // The game's events join the name dictionary before anything looks an event up by name.
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Events.Register", [] { Events::Register(); });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Settings.Classes",
             [] { Orvane::Settings::SettingsClasses::Add(Settings::GameSettingsClasses()); });
}

}  // namespace Orvane::Application
