#include "engine/audio/AudioRegistry.h"

#include <algorithm>

namespace engine::audio_detail {
namespace {

// Reserved so that making the usual number of players does not grow the lists one by one.
// Both lists are never destroyed: sources held by static objects (template prototypes, pools)
// leave them during static destruction, after a function-local list would already be gone.
std::vector<AudioSource*>& SourceList() {
  static auto* list = [] {
    auto* v = new std::vector<AudioSource*>();
    v->reserve(256);
    return v;
  }();
  return *list;
}

std::vector<AudioListener*>& ListenerList() {
  static auto* list = new std::vector<AudioListener*>();
  return *list;
}

// Never destroyed either: mixers held by static asset stores leave it during static destruction.
std::vector<AudioMixer*>& MixerList() {
  static auto* list = new std::vector<AudioMixer*>();
  return *list;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  const auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

}  // namespace

void AddSource(AudioSource* source) { SourceList().push_back(source); }
void RemoveSource(AudioSource* source) { Erase(SourceList(), source); }
const std::vector<AudioSource*>& Sources() { return SourceList(); }

void AddListener(AudioListener* listener) { ListenerList().push_back(listener); }
void RemoveListener(AudioListener* listener) { Erase(ListenerList(), listener); }
const std::vector<AudioListener*>& Listeners() { return ListenerList(); }

void AddMixer(AudioMixer* mixer) { MixerList().push_back(mixer); }
void RemoveMixer(AudioMixer* mixer) { Erase(MixerList(), mixer); }
const std::vector<AudioMixer*>& Mixers() { return MixerList(); }

}  // namespace engine::audio_detail
