#pragma once
// engine::DecodeOgg — Ogg Vorbis files decoded whole into 16-bit PCM by the reference decoder
// (libvorbisfile).
//
// A clip must arrive whole and unchanged: every Ogg page has to pass its checksum and follow
// the previous one without a gap, the last page must close the stream, and the file must hold
// exactly one Vorbis stream of one or two channels lasting at most 30 minutes. Anything else is
// an AudioError naming the file and what is wrong with it ("Audio/hit.ogg: damaged: a page
// fails its checksum or is missing near byte 4096"); nothing is played from a damaged file.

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
