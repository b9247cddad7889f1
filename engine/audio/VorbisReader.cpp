#include "engine/audio/VorbisReader.h"

// Debian's libstb carries the compiled decoder; only its declarations are needed here.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <climits>
#include <string>

#include "engine/audio/AudioError.h"
#include "engine/audio/FileBytes.h"

namespace engine {
namespace {

constexpr std::size_t kMaxOggBytes = std::size_t{64} << 20;
constexpr double kMaxSeconds = 30.0 * 60.0;

const char* Describe(int error) {
  switch (error) {
    case VORBIS_outofmem: return "out of memory";
    case VORBIS_unexpected_eof: return "truncated (unexpected end of file)";
    case VORBIS_invalid_setup: return "invalid Vorbis setup header";
    case VORBIS_invalid_stream: return "invalid Vorbis stream";
    case VORBIS_missing_capture_pattern: return "not an Ogg file (no capture pattern)";
    case VORBIS_invalid_stream_structure_version: return "unsupported Ogg stream structure version";
    case VORBIS_continued_packet_flag_invalid: return "invalid continued-packet flag";
    case VORBIS_incorrect_stream_serial_number: return "incorrect stream serial number";
    case VORBIS_invalid_first_page: return "invalid first page";
    case VORBIS_bad_packet_type: return "bad packet type";
    case VORBIS_cant_find_last_page: return "the last page cannot be found";
    case VORBIS_seek_failed: return "seek failed";
    case VORBIS_ogg_skeleton_not_supported: return "Ogg skeleton streams are not supported";
    default: return "not a readable Ogg Vorbis stream";
  }
}

struct Closer {
  stb_vorbis* v;
  ~Closer() { stb_vorbis_close(v); }
};

}  // namespace

PcmData DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  const std::string file(fileName);
  if (bytes.size() > kMaxOggBytes) throw AudioError(file, "is larger than the 64 MiB an Ogg file may have");
  if (bytes.empty()) throw AudioError(file, "is empty");
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
  if (v == nullptr) throw AudioError(file, std::string("cannot be decoded: ") + Describe(error));
  Closer closer{v};
  const stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > 2)
    throw AudioError(file, "has " + std::to_string(info.channels) + " channels; only mono and stereo are supported");
  if (info.sample_rate < 1 || info.sample_rate > 384000)
    throw AudioError(file, "unsupported sample rate " + std::to_string(info.sample_rate) + " Hz");

  PcmData out;
  out.channels = info.channels;
  out.sampleRate = static_cast<int>(info.sample_rate);
  const double maxFrames = kMaxSeconds * info.sample_rate;
  const unsigned declared = stb_vorbis_stream_length_in_samples(v);
  if (declared > maxFrames) throw AudioError(file, "is longer than the 30 minutes a clip may last");
  out.samples.reserve(static_cast<std::size_t>(declared) * static_cast<std::size_t>(info.channels));

  short chunk[4096];
  for (;;) {
    const int frames = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk, 4096);
    if (frames <= 0) break;
    out.samples.insert(out.samples.end(), chunk, chunk + frames * info.channels);
    if (static_cast<double>(out.frames()) > maxFrames) throw AudioError(file, "is longer than the 30 minutes a clip may last");
  }
  const int late = stb_vorbis_get_error(v);
  if (late != VORBIS__no_error && out.samples.empty())
    throw AudioError(file, std::string("cannot be decoded: ") + Describe(late));
  if (out.samples.empty()) throw AudioError(file, "holds no audio");
  return out;
}

PcmData ReadOggFile(const std::filesystem::path& file) {
  const std::vector<std::uint8_t> bytes = audio_detail::ReadFileBytes(file, kMaxOggBytes);
  return DecodeOgg(bytes, file.string());
}

}  // namespace engine
