/*
 * Runs the music switch as a small state machine and starts tracks on pooled players. Initialize
 * settles the availability check and subscribes, and the ApplicationLoaded handler then loads the
 * state. ChangeState and ToggleState pick the transition; Enable, Disable, Pause and Resume set
 * the state first and raise their event last, so handlers see the new value.
 */
#include "framework/services/Music.h"

#include "engine/core/Random.h"
#include "framework/entities/PoolsManager.h"
#include "framework/kernel/Events.h"
#include "framework/kernel/NativePlugin.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/AudioNode.h"

namespace Orvane {
namespace {
bool AlwaysAvailable() { return true; }
bool NativeIsAvailable() {
  return Native::NativePlugin::Call(Native::Music::className, Native::Music::isAvailable).AsBool(true);
}
}  // namespace

void Music::Initialize() {
  if (isAvailable == nullptr) isAvailable = &AlwaysAvailable;
  // A device with the native plugin decides whether music may play (it replaces the check).
  if (Native::NativePlugin::IsInstalled()) isAvailable = &NativeIsAvailable;
  Subscribe();
}

void Music::Subscribe() { Events::ApplicationLoaded += Orvane::Bind<&Music::OnApplicationLoaded>(); }

void Music::OnApplicationLoaded() {
  const bool byDefault = Managers::SettingsManager::settings().audio.music.isEnableByDefault;
  const State fallback = byDefault ? State::Enabled : State::Disabled;
  state = static_cast<State>(Managers::StorageManager::GetInt(storageKey, static_cast<std::int32_t>(fallback)));
  // Changes memory only, so the stored choice applies again on a later run where music is
  // available.
  if (!IsAvailable()) state = State::Disabled;
}

bool Music::IsAvailable() { return isAvailable != nullptr && isAvailable(); }

void Music::Enable() {
  state = State::Enabled;
  SaveState();
  Events::MusicEnabled.Call();
}

void Music::Disable() {
  state = State::Disabled;
  SaveState();
  Events::MusicDisabled.Call();
}

void Music::Pause() {
  // Pause skips SaveState, so a run that ends while paused next starts from the last stored
  // choice.
  state = State::Paused;
  PauseSounds();
  Events::MusicPaused.Call();
}

void Music::Resume() {
  state = State::Enabled;
  SaveState();
  ResumeSounds();
  Events::MusicResumed.Call();
}

void Music::Stop() {
  // The state is left alone: after a Stop while Enabled, Play can start a new track.
  StopSounds();
  Events::MusicStopped.Call();
}

void Music::PauseSounds() {
  for (Audio::Entities::Music* player : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Music>())
    player->Pause();
}

void Music::ResumeSounds() {
  for (Audio::Entities::Music* player : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Music>())
    player->Resume();
}

void Music::StopSounds() {
  for (Audio::Entities::Music* player : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Music>())
    player->Stop();
}

void Music::SaveState() {
  Managers::StorageManager::SetInt(storageKey, static_cast<std::int32_t>(state));
  Managers::StorageManager::Save();
}

Music::State Music::ChangeState(State value) {
  if (value == state) return state;
  switch (value) {
    case State::Paused:
      Pause();
      break;
    case State::Disabled:
      // Disable only flips the switch; Stop is what silences players already running. In this
      // order, Play already refuses by the time MusicStopped handlers run.
      Disable();
      Stop();
      break;
    case State::Enabled:
      // Coming from Disabled, the players were stopped, so there is nothing to resume; coming from
      // Paused, they need ResumeSounds.
      if (state == State::Disabled) {
        Enable();
      } else {
        Resume();
      }
      break;
  }
  return state;
}

Music::State Music::ToggleState() {
  switch (state) {
    case State::Paused:
      Resume();
      break;
    case State::Disabled:
      Enable();
      break;
    case State::Enabled:
      Disable();
      Stop();
      break;
  }
  return state;
}

Audio::Entities::Music* Music::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
  if (state != State::Enabled) return nullptr;
  // With a chance of 0.25, a draw of 0.2 plays and 0.3 returns nullptr. Drawing before
  // CreateElement means a refused request takes no player from the pool.
  if (engine::Random::Value() > reference.chance) return nullptr;
  auto& player = Managers::PoolsManager::CreateElement<Audio::Entities::Music>();
  player.Play(reference, pitch, volume, loop);
  return &player;
}

// The second argument's type alone selects the overload: 1.0f is a pitch, true is the loop flag.
Audio::Entities::Music* Music::Play(const Audio::Reference& reference, float pitch) {
  return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::Entities::Music* Music::Play(const Audio::Reference& reference, bool loop) {
  return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

}  // namespace Orvane
