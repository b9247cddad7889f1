#pragma once
// The OpenAL Soft back end: the platform's sound device, or OpenAL Soft's wave writer.
// Internal to the audio module.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceBackend.h"

namespace engine::audio_detail {

/// Configures OpenAL Soft for `backend` (OpenAL or WaveFile) and opens it with `voices`
/// voices. nullptr with `failure` set when the platform has no usable sound device; AudioError
/// when a wave file cannot be written or OpenAL Soft was configured differently before.
std::unique_ptr<VoiceBackend> OpenOpenAlBackend(const AudioBackend& backend, int voices, std::string& failure);

}  // namespace engine::audio_detail
