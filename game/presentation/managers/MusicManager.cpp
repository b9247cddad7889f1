/*
 * Starts and stops one looping theme and moves a low-pass parameter as the game changes state. The
 * three state methods choose a duration and a value from the settings and hand them to
 * TweenLowPass. The theme pointer is the only state kept here; settings and mixer are looked up on
 * each call, and a null from ThemeMixer turns filter changes into no-ops.
 */
#include "game/presentation/managers/MusicManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/tween/TweenEngine.h"
#include "framework/entities/TweensManager.h"
#include "framework/resources/SettingsManager.h"
#include "framework/services/AudioNode.h"
#include "framework/services/Music.h"
#include "game/events/Events.h"
#include "game/flow/LevelsManager.h"
#include "game/settings/Music.h"

namespace Orvane::Application::Managers {
namespace {

Settings::Music& MusicSettings() { return Orvane::Managers::SettingsManager::GetSettings<Settings::Music>(); }

}  // namespace

void MusicManager::Subscribe() {
  Events::MusicEnabled += Bind<&MusicManager::OnMusicEnabled>();
  Events::MusicDisabled += Bind<&MusicManager::OnMusicDisabled>();
  Events::ApplicationLoaded += Bind<&MusicManager::OnApplicationLoaded>();
}

void MusicManager::OnApplicationLoaded() { SetLowPass(MusicSettings().lowPassMenuValue); }

bool MusicManager::IsMainThemeAwailable() { return MusicSettings().mainTheme.clip != nullptr; }

void MusicManager::PlayMainTheme() {
  if (!IsMainThemeAwailable()) return;
  theme = Orvane::Music::Play(MusicSettings().mainTheme, true);
}

void MusicManager::StopMainTheme() {
  if (theme == nullptr) return;
  // The pointer is cleared before Stop, so code that Stop may trigger already sees no theme
  // through mainTheme().
  Audio::Entities::Music* playing = theme;
  theme = nullptr;
  playing->Stop();
}

engine::AudioMixer* MusicManager::ThemeMixer() {
  // A theme without a clip counts as having no mixer, even if its output group is set.
  if (!IsMainThemeAwailable()) return nullptr;
  engine::AudioMixerGroup* output = MusicSettings().mainTheme.output;
  return output != nullptr ? &output->mixer() : nullptr;
}

void MusicManager::SetLowPass(float target) {
  if (engine::AudioMixer* mixer = ThemeMixer()) mixer->SetFloat(lowpassFilterKey, target);
}

void MusicManager::TweenLowPass(float duration, float target) {
  engine::AudioMixer* mixer = ThemeMixer();
  if (mixer == nullptr) return;
  // The mixer is content and lives for the process, longer than any glide.
  const engine::Getter<float> read([mixer] {
    // Gives the getter a defined result even if GetFloat writes nothing.
    float value = 0.0f;
    mixer->GetFloat(lowpassFilterKey, value);
    return value;
  });
  // Both lambdas hold the mixer pointer by value, because the tween calls them after this function
  // has returned.
  const engine::Setter<float> write([mixer](float value) { mixer->SetFloat(lowpassFilterKey, value); });
  Orvane::Managers::TweensManager::GetEngine().To<float>(read, write, target, duration);
}

void MusicManager::GlobalStateMenuEnter() {
  const Settings::Music& s = MusicSettings();
  TweenLowPass(s.lowPassMenuTime, s.lowPassMenuValue);
}

void MusicManager::GlobalStateGameEnter() {
  const Settings::Music& s = MusicSettings();
  TweenLowPass(s.lowPassGameTime, s.lowPassGameValue);
}

void MusicManager::GlobalStateFinishEnter() {
  // Leaving early starts no glide, so the filter stays where the last one takes it.
  if (LevelsManager::IsCurrentLevelSucceed()) return;
  const Settings::Music& s = MusicSettings();
  TweenLowPass(s.lowPassMenuTime, s.lowPassMenuValue);
}

}  // namespace Orvane::Application::Managers
