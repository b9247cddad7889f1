#pragma once
// Points OpenAL Soft at a configuration the engine writes, before the library's first call.
// Internal to the audio module.

#include "engine/audio/AudioBackend.h"

namespace engine::audio_detail {

/// Makes sure OpenAL Soft runs with the configuration for `backend` (OpenAL or WaveFile): the
/// first call in a process writes it and sets ALSOFT_CONF and ALSOFT_DRIVERS; later calls check
/// that they ask for the same one (AudioError otherwise, since the library reads it once).
void ConfigureOpenAl(const AudioBackend& backend);
/// Removes the written file once the library has read it (it reads it at its first call).
void ForgetOpenAlConfigFile();

}  // namespace engine::audio_detail
