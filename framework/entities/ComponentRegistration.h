#pragma once
// The entity types templates may name, under their dotted names (so they never clash with the
// engine's own component names such as "Text" or "Camera"):
//
//   components:
//     - Orvane.Entities.Button: {disableStaticHandlers: true, targetGraphic: ., fadeDuration: 0.1}
//
// Add them once at load: Templates::AddComponentTypes(&Entities::RegisterComponents).

namespace engine {
class ComponentRegistry;
}

namespace Orvane::Entities {

/// Adds Node, Button, ParticlesButton, Text, Camera and Canvas to `registry`.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Entities
