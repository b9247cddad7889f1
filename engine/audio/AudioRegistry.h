#pragma once
// Every live AudioSource, every enabled AudioListener and every AudioMixer, for the device's sync
// and for clips and mixers that go away while sources point at them. Internal to the audio
// module.

#include <vector>

namespace engine {
class AudioListener;
class AudioMixer;
class AudioSource;
}  // namespace engine

namespace engine::audio_detail {

void AddSource(AudioSource* source);
void RemoveSource(AudioSource* source);
const std::vector<AudioSource*>& Sources();

void AddListener(AudioListener* listener);
void RemoveListener(AudioListener* listener);
const std::vector<AudioListener*>& Listeners();

void AddMixer(AudioMixer* mixer);
void RemoveMixer(AudioMixer* mixer);
const std::vector<AudioMixer*>& Mixers();

}  // namespace engine::audio_detail
