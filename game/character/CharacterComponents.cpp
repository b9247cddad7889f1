/*
 * Binds the type names written in templates to the runner's C++ classes, and passes the same
 * registry on so the visuals components are registered in the same call.
 */
#include "game/character/CharacterComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "game/character/CharacterFiller.h"
#include "game/character/CharacterPart.h"
#include "game/character/CharacterVisualsComponents.h"
#include "game/character/Control.h"
#include "game/character/MaterialPropertyBlockHelper.h"
#include "game/character/Player.h"
#include "game/character/RagdollBone.h"

namespace Orvane::Application {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  // The string is the key for the class and is independent of the C++ identifier, so renaming a
  // class must leave its string as it is.
  registry.Add<Entities::Player>("Orvane.Application.Entities.Player");
  registry.Add<Entities::Control>("Orvane.Application.Entities.Control");
  registry.Add<Entities::RagdollBone>("Orvane.Application.Entities.RagdollBone");
  registry.Add<Entities::CharacterPart>("Orvane.Application.Entities.CharacterPart");
  registry.Add<Entities::CharacterFoot>("Orvane.Application.Entities.CharacterFoot");
  registry.Add<Entities::MaterialPropertyBlockHelper>("Orvane.Application.Entities.MaterialPropertyBlockHelper");
  registry.Add<CharacterFiller>("Orvane.Application.CharacterFiller");
  RegisterCharacterVisualsComponents(registry);
}

}  // namespace Orvane::Application
