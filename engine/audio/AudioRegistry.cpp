#include "engine/audio/AudioRegistry.h"

#include <algorithm>

namespace engine::audio_detail {
namespace {

// Reserved so that making the usual number of players does not grow the lists one by one.
std::vector<AudioSource*>& SourceList() {
  static std::vector<AudioSource*> list = [] {
    std::vector<AudioSource*> v;
    v.reserve(256);
    return v;
  }();
  return list;
}

std::vector<AudioListener*>& ListenerList() {
  static std::vector<AudioListener*> list;
  return list;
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

}  // namespace engine::audio_detail
