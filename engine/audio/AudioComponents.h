#pragma once
// Registers the audio components for templates: "AudioSource" and "AudioListener".

namespace engine {

class ComponentRegistry;

/// Adds AudioSource and AudioListener to `registry`.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
