#pragma once
// Registers the audio player entities for templates: "Orvane.Audio.Entities.Music", ".Sound"
// and ".SoundSpatial", with the engine's AudioSource and AudioListener, and installs the clip and
// mixer-group look-ups (AudioAssets) into the templates' asset resolvers.

namespace engine {
class ComponentRegistry;
}

namespace Orvane::Audio {

/// Adds the audio components and player entities to `registry`; installs the audio look-ups.
void RegisterComponents(engine::ComponentRegistry& registry);

}  // namespace Orvane::Audio
