/*
 * Binds the component names that templates use to the audio classes, so the registry can tell them
 * apart by name.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

void RegisterAudioComponents(ComponentRegistry& registry) {
  registry.Add<AudioSource>("AudioSource");
  registry.Add<AudioListener>("AudioListener");
}

}  // namespace engine
