// The Ogg Vorbis decoder on arbitrary bytes: PCM that is consistent with itself, or an
// AudioError that names the file. A crash, a leak or any other exception is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioError.h"
#include "engine/audio/VorbisReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const engine::PcmData pcm = engine::DecodeOgg(std::span<const std::uint8_t>(data, size), "fuzz.ogg");
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.sampleRate < 1) std::abort();
    if (pcm.samples.size() % static_cast<std::size_t>(pcm.channels) != 0 || pcm.samples.empty()) std::abort();
  } catch (const engine::AudioError& e) {
    if (e.file() != "fuzz.ogg") std::abort();
  }
  return 0;
}
