/*
 * Ties each visual component's C++ type to a fixed string key, so renaming a class leaves its key
 * as it was until the literal changes too.
 */
#include "game/character/CharacterVisualsComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/character/JellyBoneController.h"
#include "game/character/VisorEffect.h"

namespace Orvane::Application {

void RegisterCharacterVisualsComponents(engine::ComponentRegistry& registry) {
  registry.Add<JellyBoneController>("Orvane.Application.JellyBoneController");
  registry.Add<Entities::VisorEffect>("Orvane.Application.Entities.VisorEffect");
}

}  // namespace Orvane::Application
