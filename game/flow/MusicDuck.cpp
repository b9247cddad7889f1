#include "game/flow/MusicDuck.h"

#include "engine/audio/AudioMixer.h"
#include "framework/resources/SettingsManager.h"
#include "game/settings/Music.h"

namespace Orvane::Application::MusicDuck {
namespace {

bool ducked = false;
float undockedVolume = 1.0f;  // the group's volume before the duck

}  // namespace

void Set(bool duck) {
  if (duck == ducked) return;
  const Settings::Music& music = Managers::SettingsManager::GetSettings<Settings::Music>();
  engine::AudioMixerGroup* group = music.mainTheme.output;
  if (group == nullptr) return;
  ducked = duck;
  if (duck) {
    // Where the group is going rather than where a glide has it now: a quick pause and resume
    // comes back to the full volume.
    undockedVolume = group->fadeTarget();
    group->FadeVolume(undockedVolume * music.duckVolume, music.duckTime);
  } else {
    group->FadeVolume(undockedVolume, music.duckTime);
  }
}

bool IsDucked() { return ducked; }

}  // namespace Orvane::Application::MusicDuck
