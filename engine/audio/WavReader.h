#pragma once
// engine::DecodeWav — a RIFF/WAVE reader for clips and for tests that analyse rendered mixes.
//
// Accepted: format tags PCM (8-bit unsigned, 16-bit signed), IEEE float (32-bit) and
// WAVE_FORMAT_EXTENSIBLE wrapping either; one or two channels; any sample rate from 1 Hz to
// 384 kHz. Unknown chunks are skipped (with their pad byte). Everything is converted to signed
// 16-bit. Anything else — a missing or late "fmt " chunk, a truncated chunk, a data size that
// is not whole frames, other bit depths or codecs, more channels — is an AudioError naming the
// file and the problem.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/audio/PcmData.h"

namespace engine {

/// Largest WAV file read: 256 MiB.
inline constexpr std::size_t kMaxWavBytes = std::size_t{256} << 20;

/// Decodes the bytes of a WAV file; `fileName` names it in errors.
PcmData DecodeWav(std::span<const std::uint8_t> bytes, std::string_view fileName);
/// Reads and decodes a WAV file; AudioError naming it when it cannot be read or decoded.
PcmData ReadWavFile(const std::filesystem::path& file);

}  // namespace engine
