/*
 * Decodes RIFF/WAVE bytes into 16-bit PCM or throws an AudioError. DecodeWav walks the chunks from
 * byte 12, gives the format chunk to ReadFormat and, at the first data chunk, has Convert turn the
 * samples into the result and returns; other chunks are stepped over. ReadFormat lets through just
 * the encodings Convert handles, so Convert checks nothing itself and must not run on an unchecked
 * Format.
 */
#include "engine/audio/WavReader.h"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio/AudioError.h"
#include "engine/audio/FileBytes.h"

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxSampleRate = 384000;

// WAV numbers are little-endian and may lie at any address; building them byte by byte works on
// every host.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct Format {
  std::uint16_t tag = 0;  // PCM or float after unwrapping the extensible form
  int channels = 0;
  int sampleRate = 0;
  int blockAlign = 0;
  int bits = 0;
};

// Unprintable bytes become '?', so a damaged chunk name cannot garble the error message.
std::string FourCC(const std::uint8_t* p) {
  std::string s(reinterpret_cast<const char*>(p), 4);
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
  return "\"" + s + "\"";
}

Format ReadFormat(const std::uint8_t* p, std::uint32_t size, const std::string& file) {
  if (size < 16) throw AudioError(file, "the \"fmt \" chunk is " + std::to_string(size) + " bytes, at least 16 are needed");
  Format f;
  f.tag = U16(p);
  f.channels = U16(p + 2);
  // Stays unsigned until the range check has passed, since a huge value could turn negative as an
  // int.
  const std::uint32_t rate = U32(p + 4);
  f.blockAlign = U16(p + 12);
  f.bits = U16(p + 14);
  if (f.tag == kFormatExtensible) {
    if (size < 40) throw AudioError(file, "the extensible \"fmt \" chunk is " + std::to_string(size) + " bytes, 40 are needed");
    // The sub-format GUID starts with the plain format tag.
    f.tag = U16(p + 24);
  }
  if (f.tag != kFormatPcm && f.tag != kFormatFloat)
    throw AudioError(file, "unsupported encoding (format tag " + std::to_string(f.tag) +
                               "); only PCM and 32-bit float WAV files can be read");
  if (f.channels < 1 || f.channels > 2)
    throw AudioError(file, "has " + std::to_string(f.channels) + " channels; only mono and stereo are supported");
  if (rate < 1 || rate > static_cast<std::uint32_t>(kMaxSampleRate))
    throw AudioError(file, "unsupported sample rate " + std::to_string(rate) + " Hz");
  f.sampleRate = static_cast<int>(rate);
  const bool pcmOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16);
  const bool floatOk = f.tag == kFormatFloat && f.bits == 32;
  if (!pcmOk && !floatOk)
    throw AudioError(file, "unsupported sample size of " + std::to_string(f.bits) + " bits for " +
                               (f.tag == kFormatPcm ? "PCM; 8 and 16 bits are supported" : "float; 32 bits are supported"));
  // 16-bit stereo, for example, needs 2 * 16 / 8 = 4. The match also guarantees a block align of
  // at least 1, which DecodeWav later divides by.
  if (f.blockAlign != f.channels * f.bits / 8)
    throw AudioError(file, "inconsistent \"fmt \" chunk: block align " + std::to_string(f.blockAlign) + " for " +
                               std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
  return f;
}

// Scales by 32767, so 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384 (16383.5 rounded away
// from zero). Louder values and infinities are clamped before the cast, because converting an
// out-of-range float to an integer is undefined.
std::int16_t FromFloat(float v) {
  if (!(v == v)) return 0;  // NaN
  const float scaled = std::round(v * 32767.0f);
  if (scaled >= 32767.0f) return 32767;
  if (scaled <= -32768.0f) return -32768;
  return static_cast<std::int16_t>(scaled);
}

void Convert(const Format& f, const std::uint8_t* p, std::size_t bytes, PcmData& out) {
  // Counts samples over both channels: 8 bytes of 16-bit stereo are 4 samples, or 2 frames.
  const std::size_t count = bytes / static_cast<std::size_t>(f.bits / 8);
  out.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (f.bits == 8) {
      // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
      // 255 becomes 32512.
      out.samples[i] = static_cast<std::int16_t>((static_cast<int>(p[i]) - 128) * 256);
    } else if (f.bits == 16) {
      out.samples[i] = static_cast<std::int16_t>(U16(p + 2 * i));
    } else {
      // The bits go through an integer to get the byte order right, then through memcpy, which
      // reinterprets them without breaking the aliasing rules.
      const std::uint32_t bits = U32(p + 4 * i);
      float v;
      std::memcpy(&v, &bits, sizeof v);
      out.samples[i] = FromFloat(v);
    }
  }
}

}  // namespace

PcmData DecodeWav(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  const std::string file(fileName);
  if (bytes.size() > kMaxWavBytes) throw AudioError(file, "is larger than the 256 MiB a WAV file may have");
  if (bytes.size() < 12) throw AudioError(file, "truncated: " + std::to_string(bytes.size()) + " bytes, too short for a WAV header");
  const std::uint8_t* p = bytes.data();
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    throw AudioError(file, "not a WAV file (no RIFF/WAVE header)");

  Format format;
  bool haveFormat = false;
  std::size_t at = 12;
  // When the last pad byte is missing, `at` ends one past the size, so the test must be "less
  // than"; it also keeps the subtraction below from wrapping.
  while (at < bytes.size()) {
    if (bytes.size() - at < 8) throw AudioError(file, "truncated: a chunk header at byte " + std::to_string(at) + " is cut off");
    const std::uint8_t* chunk = p + at;
    const std::uint32_t size = U32(chunk + 4);
    const std::size_t available = bytes.size() - at - 8;
    const bool isData = std::memcmp(chunk, "data", 4) == 0;
    // Comparing with the bytes left, rather than adding the size to `at`, cannot overflow whatever
    // size the file declares.
    if (size > available)
      throw AudioError(file, "truncated: the " + FourCC(chunk) + " chunk declares " + std::to_string(size) + " bytes, " +
                                 std::to_string(available) + " are present");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (haveFormat) throw AudioError(file, "has two \"fmt \" chunks");
      format = ReadFormat(chunk + 8, size, file);
      haveFormat = true;
    } else if (isData) {
      // The samples are converted as soon as they are met, so their format has to be known by
      // then.
      if (!haveFormat) throw AudioError(file, "the \"data\" chunk comes before any \"fmt \" chunk");
      if (size % static_cast<std::uint32_t>(format.blockAlign) != 0)
        throw AudioError(file, "the \"data\" chunk holds " + std::to_string(size) + " bytes, not a whole number of " +
                                   std::to_string(format.blockAlign) + "-byte frames");
      PcmData out;
      out.channels = format.channels;
      out.sampleRate = format.sampleRate;
      Convert(format, chunk + 8, size, out);
      return out;
    }
    // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
    at += 8 + static_cast<std::size_t>(size) + (size & 1u);
  }
  // Reached when the chunks run out without sample data; the message names the format chunk first
  // if that is absent too.
  throw AudioError(file, haveFormat ? "has no \"data\" chunk" : "has no \"fmt \" chunk");
}

// Uses the same size limit as DecodeWav, but applies it before the file is read.
PcmData ReadWavFile(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = audio_detail::ReadFileBytes(file, kMaxWavBytes);
  return DecodeWav(bytes, file.string());
}

}  // namespace engine
