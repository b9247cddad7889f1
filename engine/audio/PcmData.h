#pragma once
// engine::PcmData — decoded audio: interleaved signed 16-bit samples, one or two channels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct PcmData {
  int channels = 0;                   ///< 1 (mono) or 2 (stereo, left first)
  int sampleRate = 0;                 ///< frames per second
  std::vector<std::int16_t> samples;  ///< channels × frames values, interleaved

  /// Sample frames (samples per channel).
  std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
  /// Duration in seconds.
  double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
};

}  // namespace engine
