#pragma once
// engine::DecodeOgg — Ogg Vorbis files decoded whole into 16-bit PCM (stb_vorbis).
//
// Mono and stereo streams are accepted; a stream that does not decode, has more channels or
// decodes to more than 30 minutes of audio is an AudioError naming the file.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/audio/PcmData.h"

namespace engine {

/// Decodes the bytes of an Ogg Vorbis file; `fileName` names it in errors.
PcmData DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view fileName);
/// Reads and decodes an Ogg Vorbis file.
PcmData ReadOggFile(const std::filesystem::path& file);

}  // namespace engine
