/*
 * Builds a whole mono 16-bit PCM WAV in memory, header first and then the samples, and only then
 * touches the disk. The bytes go to a ".part" file beside the target, which is renamed over it
 * once the write has succeeded.
 */
#include "tools/soundgen/WavWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace soundgen {
namespace {

// Low byte first, as RIFF requires, whatever the machine's own byte order: 0x1234 becomes 34 12.
void Put16(std::vector<char>& out, std::uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::vector<char>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

void WriteWav(const std::filesystem::path& file, int rate, const std::vector<float>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Counts the bytes after this field: the 36 left of the 44-byte header, plus the samples.
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (float s : samples) {
    const float clipped = s > 1.0f ? 1.0f : (s < -1.0f ? -1.0f : s);
    // Scaling by 32767 keeps both ends within int16: 1.0 gives 32767 and -1.0 gives -32767.
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * 32767.0f))));
  }

  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) throw std::runtime_error(file.parent_path().string() + ": cannot be created: " + error.message());
  const std::filesystem::path temporary = file.string() + ".part";
  {
    // The inner block closes the stream before the rename below.
    std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
    stream.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!stream) throw std::runtime_error(temporary.string() + ": cannot be written");
  }
  std::filesystem::rename(temporary, file, error);
  if (error) throw std::runtime_error(file.string() + ": cannot be replaced: " + error.message());
}

}  // namespace soundgen
