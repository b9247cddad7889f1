/*
 * Adds a listener to the shared list on enable and removes it on disable, so the front entry is
 * the one enabled longest.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioRegistry.h"

namespace engine {

AudioListener* AudioListener::Active() {
  const auto& listeners = audio_detail::Listeners();
  return listeners.empty() ? nullptr : listeners.front();
}

void AudioListener::VisitFields(FieldVisitor& /*visitor*/, AudioListener& /*listener*/) {}

void AudioListener::OnEnable() { audio_detail::AddListener(this); }
void AudioListener::OnDisable() { audio_detail::RemoveListener(this); }

}  // namespace engine
