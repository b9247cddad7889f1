/*
 * Keeps the sound switch in memory and in storage, and starts sound effects on pooled players. The
 * overloads of Play narrow down to one: a list is reduced to a single reference, missing pitch and
 * volume are taken from that reference, and the full overload then applies the switch, the clip
 * check and the chance draw before taking a player. A null result therefore means nothing was
 * started.
 */
#include "framework/services/Sound.h"

#include "engine/core/Random.h"
#include "framework/entities/EntityType.h"
#include "framework/entities/PoolsManager.h"
#include "framework/kernel/Events.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/StorageManager.h"
#include "framework/services/AudioNode.h"

namespace Orvane {

void Sound::Subscribe() { Events::ApplicationLoaded += Orvane::Bind<&Sound::OnApplicationLoaded>(); }

void Sound::OnApplicationLoaded() {
  const bool byDefault = Managers::SettingsManager::settings().audio.sound.isEnableByDefault;
  const State fallback = byDefault ? State::Enabled : State::Disabled;
  state = static_cast<State>(Managers::StorageManager::GetInt(storageKey, static_cast<std::int32_t>(fallback)));
}

void Sound::Enable() {
  state = State::Enabled;
  // Saved before the event, so handlers that read storage find the new state.
  SaveState();
  Events::SoundEnabled.Call();
}

void Sound::Disable() {
  state = State::Disabled;
  SaveState();
  Events::SoundDisabled.Call();
}

void Sound::Stop() {
  for (Audio::Entities::Sound* player : Managers::PoolsManager::GetPoolsActiveElements<Audio::Entities::Sound>())
    player->Stop();
}

void Sound::SaveState() {
  Managers::StorageManager::SetInt(storageKey, static_cast<std::int32_t>(state));
  Managers::StorageManager::Save();
}

Sound::State Sound::ChangeState(State value) {
  if (value == state) return state;
  if (value == State::Disabled) {
    // Disable alone leaves running players sounding; Stop silences them.
    Disable();
    Stop();
  } else {
    Enable();
  }
  return state;
}

Sound::State Sound::ToggleState() {
  if (state == State::Disabled) {
    Enable();
  } else {
    Disable();
    Stop();
  }
  return state;
}

Audio::Entities::Sound* Sound::Play(const Audio::Reference& reference, float pitch, float volume, bool loop) {
  if (state != State::Enabled || reference.clip == nullptr) return nullptr;
  // With chance 0.3, a draw of 0.2 plays and one of 0.5 does not. Tested before a player is
  // created, so a refused request costs none.
  if (engine::Random::Value() > reference.chance) return nullptr;
  const EntityType& type = reference.spatial ? EntityType::Of<Audio::Entities::SoundSpatial>()
                                             : EntityType::Of<Audio::Entities::Sound>();
  auto& player = static_cast<Audio::Entities::Sound&>(Managers::PoolsManager::CreateElement(type, [](auto&) {}));
  player.Play(reference, pitch, volume, loop);
  return &player;
}

Audio::Entities::Sound* Sound::Play(const Audio::Reference& reference, float pitch) {
  return Play(reference, pitch, reference.GetTargetVolume(), false);
}

Audio::Entities::Sound* Sound::Play(const Audio::Reference& reference, bool loop) {
  // The pitch is drawn here, before the chance test, even if that test then refuses the play.
  return Play(reference, reference.GetTargetPitch(), reference.GetTargetVolume(), loop);
}

const Audio::Reference* Sound::Pick(std::span<const Audio::Reference> references) {
  if (references.empty()) return nullptr;
  // The upper bound is exclusive: three references give indexes 0 to 2. The pointer refers into
  // the caller's list and lives no longer than it.
  return &references[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(references.size())))];
}

Audio::Entities::Sound* Sound::Play(std::span<const Audio::Reference> references, float pitch, float volume, bool loop) {
  // One pick per call: when its chance draw fails, no other reference is tried.
  const Audio::Reference* reference = Pick(references);
  return reference == nullptr ? nullptr : Play(*reference, pitch, volume, loop);
}

Audio::Entities::Sound* Sound::Play(std::span<const Audio::Reference> references, float pitch) {
  const Audio::Reference* reference = Pick(references);
  return reference == nullptr ? nullptr : Play(*reference, pitch);
}

Audio::Entities::Sound* Sound::Play(std::span<const Audio::Reference> references, bool loop) {
  const Audio::Reference* reference = Pick(references);
  return reference == nullptr ? nullptr : Play(*reference, loop);
}

}  // namespace Orvane
