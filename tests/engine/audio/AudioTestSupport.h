#pragma once
// Shared by the audio tests: tones, WAV bytes built field by field, and analysis of rendered
// mixes (segments of sound, their RMS).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"

namespace audio_test {

/// A sine tone, 16-bit mono (or the same tone on both channels).
engine::PcmData Tone(float hz, float seconds, int rate = 44100, float amplitude = 0.5f, int channels = 1);

/// A RIFF/WAVE file put together from its parts, so that tests can break any of them.
struct WavParts {
  std::uint16_t formatTag = 1;
  std::uint16_t channels = 1;
  std::uint32_t sampleRate = 8000;
  std::uint16_t bits = 16;
  int blockAlignOverride = -1;            ///< -1: channels * bits / 8
  bool extensible = false;                ///< wrap the format in WAVE_FORMAT_EXTENSIBLE
  std::vector<std::uint8_t> data;         ///< the data chunk's bytes
  std::vector<std::uint8_t> extraChunk;   ///< a "LIST" chunk before "fmt " when not empty
  bool dataBeforeFormat = false;
  bool omitFormat = false;
  bool omitData = false;
  std::uint32_t dataSizeOverride = 0;     ///< declared data size when not 0
};
std::vector<std::uint8_t> BuildWav(const WavParts& parts);
std::vector<std::uint8_t> Int16Bytes(const std::vector<std::int16_t>& samples);
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

/// A folder of its own under the temporary folder, removed with the object.
struct TempFolder {
  TempFolder();
  ~TempFolder();
  std::filesystem::path path;
};

/// A stretch of sound in a mix: frames [begin, end).
struct Segment {
  std::size_t begin = 0;
  std::size_t end = 0;
  double seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
};
/// The runs of 10 ms blocks whose level is above `threshold` (relative to full scale),
/// joining gaps shorter than 30 ms; the left channel is analysed.
std::vector<Segment> FindSegments(const engine::PcmData& mix, double threshold = 3e-4);
/// RMS (full scale 1) of the left channel over the middle 60 % of a segment.
double SteadyRms(const engine::PcmData& mix, const Segment& segment);
double Decibels(double ratio);

}  // namespace audio_test
