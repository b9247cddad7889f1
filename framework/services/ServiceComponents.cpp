#include "framework/services/ServiceComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/resources/ComponentRegistry.h"
#include "framework/resources/Templates.h"
#include "framework/services/AudioAssets.h"
#include "framework/services/AudioNode.h"

namespace Orvane::Audio {

void RegisterComponents(engine::ComponentRegistry& registry) {
  // Players carry an AudioSource, and their templates name clips and mixer groups.
  engine::RegisterAudioComponents(registry);
  AudioAssets::Install(Templates::Assets());
  registry.Add<Entities::Music>("Orvane.Audio.Entities.Music");
  registry.Add<Entities::Sound>("Orvane.Audio.Entities.Sound");
  registry.Add<Entities::SoundSpatial>("Orvane.Audio.Entities.SoundSpatial");
}

}  // namespace Orvane::Audio
