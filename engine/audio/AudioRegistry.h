#pragma once
// Every live AudioSource and every enabled AudioListener, for the device's sync and for clips
// and mixers that go away while sources point at them. Internal to the audio module.

#include <vector>

namespace engine {
class AudioListener;
class AudioSource;
}  // namespace engine

namespace engine::audio_detail {

void AddSource(AudioSource* source);
void RemoveSource(AudioSource* source);
const std::vector<AudioSource*>& Sources();

void AddListener(AudioListener* listener);
void RemoveListener(AudioListener* listener);
const std::vector<AudioListener*>& Listeners();

}  // namespace engine::audio_detail
