#pragma once
// The template field lists of the runner's look: the soft body and the visor.

namespace engine {
class ComponentRegistry;
}

namespace Orvane::Application {

/// Adds JellyBoneController and VisorEffect under their full names
/// ("Orvane.Application.JellyBoneController", "Orvane.Application.Entities.VisorEffect").
void RegisterCharacterVisualsComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Application
