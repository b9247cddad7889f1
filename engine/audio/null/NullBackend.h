#pragma once
// The null back end: voices that play nothing and keep time by the frames the device reports.
// Internal to the audio module.

#include <memory>

#include "engine/audio/VoiceBackend.h"

namespace engine::audio_detail {

std::unique_ptr<VoiceBackend> MakeNullBackend(int voices);

}  // namespace engine::audio_detail
