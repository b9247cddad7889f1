#pragma once
// Reads a whole binary file for the decoders. Internal to the audio module.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine::audio_detail {

/// The bytes of `file`; AudioError naming it when it cannot be opened or read, or when it is
/// larger than `maxBytes`.
std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine::audio_detail
