/*
 * Loads a file into memory in one read, measuring it first so that an oversized one is refused
 * before any buffer is allocated.
 */
#include "engine/audio/FileBytes.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/audio/AudioError.h"

namespace engine::audio_detail {

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& file, std::size_t maxBytes) {
  std::error_code error;
  // With an error_code a failed query counts as false instead of throwing, so a missing file falls
  // through to the open below and gets its message there.
  if (std::filesystem::is_directory(file, error)) throw AudioError(file.string(), "is a folder, not an audio file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AudioError(file.string(), std::string("cannot be opened: ") + std::strerror(errno));
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < 0) throw AudioError(file.string(), "cannot be read (its size is unknown)");
  if (static_cast<std::uintmax_t>(size) > maxBytes)
    throw AudioError(file.string(), "is " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
                                        " an audio file may have");
  in.seekg(0, std::ios::beg);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // An empty file skips the read and comes back as an empty vector, left for the caller to judge.
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
    throw AudioError(file.string(), "cannot be read");
  return bytes;
}

}  // namespace engine::audio_detail
