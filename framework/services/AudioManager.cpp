/*
 * Turns the application's start, pause and resume events into music and sound changes. Start
 * announces whatever is Enabled; pause and resume move music between Enabled and Paused.
 */
#include "framework/services/AudioManager.h"

#include "framework/kernel/Events.h"
#include "framework/services/Music.h"
#include "framework/services/Sound.h"

namespace Orvane::Managers {

void AudioManager::Subscribe() {
  Events::ApplicationStarted += Orvane::Bind<&AudioManager::OnApplicationStarted>();
  Events::ApplicationPaused += Orvane::Bind<&AudioManager::OnApplicationPaused>();
  Events::ApplicationResumed += Orvane::Bind<&AudioManager::OnApplicationResumed>();
}

void AudioManager::OnApplicationStarted() {
  if (Music::state == Music::State::Enabled) Events::MusicEnabled.Call();
  if (Sound::state == Sound::State::Enabled) Events::SoundEnabled.Call();
}

void AudioManager::OnApplicationPaused(bool audio) {
  // Disabled music never becomes Paused here, and since resume acts on Paused alone, it does not
  // switch that music on.
  if (audio && Music::state == Music::State::Enabled) Music::ChangeState(Music::State::Paused);
}

void AudioManager::OnApplicationResumed() {
  if (Music::state == Music::State::Paused) Music::ChangeState(Music::State::Enabled);
}

}  // namespace Orvane::Managers
