#include "game/character/CharacterVisualsComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/character/JellyBoneController.h"

namespace Orvane::Application {

void RegisterCharacterVisualsComponents(engine::ComponentRegistry& registry) {
  registry.Add<JellyBoneController>("Orvane.Application.JellyBoneController");
}

}  // namespace Orvane::Application
