#pragma once
// The runner's types for templates and settings:
//   components  Orvane.Application.Entities.Player, .Control, .RagdollBone, .CharacterPart,
//               .CharacterFoot, .MaterialPropertyBlockHelper, Orvane.Application.CharacterFiller

namespace engine {
class ComponentRegistry;
}

namespace Orvane::Application {

void RegisterCharacterComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Application
