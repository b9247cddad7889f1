#pragma once
// Writes mono 16-bit PCM WAV files, all or nothing (a temporary file renamed into place).

#include <filesystem>
#include <vector>

namespace soundgen {

/// Writes `samples` (-1..1, clipped) at `rate` Hz; std::runtime_error naming the file on failure.
void WriteWav(const std::filesystem::path& file, int rate, const std::vector<float>& samples);

}  // namespace soundgen
