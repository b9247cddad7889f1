#include "game/LoadEntryPoints.h"

#include "engine/animation/AnimationComponents.h"
#include "engine/bezier/fields/BezierComponents.h"
#include "engine/core/LoadPhases.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "framework/resources/Templates.h"
#include "game/character/CharacterComponents.h"
#include "game/character/CharactersManager.h"
#include "game/character/Player.h"
#include "game/events/Events.h"
#include "game/flow/FlowComponents.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"
#include "game/presentation/PresentationComponents.h"
#include "game/settings/GameSettingsClasses.h"
#include "game/world/Triggers.h"
#include "game/world/WorldComponents.h"

namespace Orvane::Application {

void AddGameLoadEntryPoints(engine::LoadPhases& phases, engine::World& /*world*/) {
  // The game's events join the name dictionary before anything looks an event up by name.
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Events.Register", [] { Events::Register(); });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Settings.Classes",
             [] { Orvane::Settings::SettingsClasses::Add(Settings::GameSettingsClasses()); });
  // The world's templates also name the engine's render, physics, path and animation types (each table is
  // added once, whoever adds it first).
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.World.Components", [] {
    Templates::AddComponentTypes(&engine::RegisterRenderComponents);
    Templates::AddComponentTypes(&engine::RegisterPhysicsComponents);
    Templates::AddComponentTypes(&engine::RegisterBezierComponents);
    Templates::AddComponentTypes(&engine::RegisterAnimationComponents);
    Templates::AddComponentTypes(&RegisterWorldComponents);
  });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Character.Components",
             [] { Templates::AddComponentTypes(&RegisterCharacterComponents); });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Flow.Components",
             [] { Templates::AddComponentTypes(&RegisterFlowComponents); });
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.Presentation.Components",
             [] { Templates::AddComponentTypes(&RegisterPresentationComponents); });
  // Colour triggers show the current player's colours.
  phases.Add(engine::LoadPhase::SubsystemRegistration, "Application.World.PlayerColours", [] {
    Entities::BaseColorTrigger::SetPlayerSettingsSource([]() -> Settings::CharacterSettings* {
      Entities::Player* player = Managers::CharactersManager::player;
      return player != nullptr ? player->GetCharacterSettings() : nullptr;
    });
  });
  // The UI machine binds itself to the global machine's states: the global one comes first.
  phases.Add(engine::LoadPhase::AfterAssembliesLoaded, "Application.GlobalStateMachine",
             [] { Controllers::GlobalStateMachine::RuntimeInitializeOnLoadMethod(); });
  phases.Add(engine::LoadPhase::AfterAssembliesLoaded, "Application.UIStateMachine",
             [] { Controllers::UIStateMachine::RuntimeInitializeOnLoadMethod(); });
}

}  // namespace Orvane::Application
