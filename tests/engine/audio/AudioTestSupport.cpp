/*
 * Makes sound for the audio tests and measures what comes out. Tones are computed sample by sample
 * as 16-bit PCM; WAV files are put together in memory chunk by chunk, with switches to leave out,
 * reorder or misdeclare parts. For analysis, FindSegments cuts a mix into stretches of sound and
 * SteadyRms gives the level of one of them, so two levels can be divided and passed to Decibels.
 * Nothing is shared between calls except the counter that numbers temporary folders.
 */
#include "AudioTestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace audio_test {

engine::PcmData Tone(float hz, float seconds, int rate, float amplitude, int channels) {
  engine::PcmData pcm;
  pcm.channels = channels;
  pcm.sampleRate = rate;
  // Rounded, not cut off, because a float product may land just below the whole number: 0.3 s at
  // 44100 gives 13230 frames.
  const auto frames = static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate)));
  pcm.samples.reserve(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    // The phase is computed from the frame index each time, so no rounding error builds up along
    // the tone.
    const double v = amplitude * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate);
    // The samples are interleaved, with the same value for every channel. Amplitude 1 peaks at
    // 32767, the largest value a sample can hold.
    for (int c = 0; c < channels; ++c) pcm.samples.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0)));
  }
  return pcm;
}

namespace {
// RIFF numbers are little-endian: 0x1234 is written as 34 12, whatever the byte order of the
// machine.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
// Takes exactly four characters, which is why the format tag is passed as "fmt " with its space.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> BuildWav(const WavParts& p) {
  std::vector<std::uint8_t> fmt;
  // Any override from 0 up is written as it stands, so a block align of 0 can be tested. Otherwise
  // 16-bit stereo gives 2 * 16 / 8 = 4. The byte rate below follows the override too.
  const std::uint16_t blockAlign =
      p.blockAlignOverride >= 0 ? static_cast<std::uint16_t>(p.blockAlignOverride)
                                : static_cast<std::uint16_t>(p.channels * p.bits / 8);
  // In the extensible form the outer tag is the marker, and the real format tag moves into the
  // first two bytes of the sub-format below.
  Put16(fmt, p.extensible ? 0xFFFE : p.formatTag);
  Put16(fmt, p.channels);
  Put32(fmt, p.sampleRate);
  Put32(fmt, p.sampleRate * blockAlign);
  Put16(fmt, blockAlign);
  Put16(fmt, p.bits);
  if (p.extensible) {
    // The 22 bytes that follow: 2 for the valid bits, 4 for the mask, 2 for the format tag and 14
    // for the rest of the sub-format.
    Put16(fmt, 22);       // extension size
    Put16(fmt, p.bits);   // valid bits
    Put32(fmt, p.channels == 2 ? 3 : 4);  // channel mask
    Put16(fmt, p.formatTag);
    static const std::uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    fmt.insert(fmt.end(), guidTail, guidTail + 14);
  }
  std::vector<std::uint8_t> body;
  PutTag(body, "WAVE");
  if (!p.extraChunk.empty()) {
    PutTag(body, "LIST");
    Put32(body, static_cast<std::uint32_t>(p.extraChunk.size()));
    body.insert(body.end(), p.extraChunk.begin(), p.extraChunk.end());
    // RIFF chunks start on even offsets. The padding byte is not counted in the chunk's size:
    // three bytes are declared as 3 and take up 4.
    if (p.extraChunk.size() % 2 == 1) body.push_back(0);
  }
  auto putFormat = [&] {
    if (p.omitFormat) return;
    PutTag(body, "fmt ");
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body.insert(body.end(), fmt.begin(), fmt.end());
  };
  auto putData = [&] {
    if (p.omitData) return;
    PutTag(body, "data");
    // An override changes the declared size and leaves the bytes as they are, so the header can
    // promise more or less than is there. 0 stands for the true size.
    Put32(body, p.dataSizeOverride != 0 ? p.dataSizeOverride : static_cast<std::uint32_t>(p.data.size()));
    body.insert(body.end(), p.data.begin(), p.data.end());
  };
  if (p.dataBeforeFormat) {
    putData();
    putFormat();
  } else {
    putFormat();
    putData();
  }
  std::vector<std::uint8_t> out;
  PutTag(out, "RIFF");
  // The RIFF size counts what follows it, "WAVE" included, so it is the file's length less 8. This
  // is why the body is built first.
  Put32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::uint8_t> Int16Bytes(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> out;
  // The cast keeps the bit pattern of negative samples: -2 becomes FE FF.
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened is also noticed here, since writing to such a stream leaves it
  // failed.
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter does so for
  // folders within one process.
  path = std::filesystem::temp_directory_path() /
         ("orvane-audio-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The overload with an error code reports failure without throwing, which a destructor must not
  // do.
  std::filesystem::remove_all(path, ignored);
}

std::vector<Segment> FindSegments(const engine::PcmData& mix, double threshold) {
  // 10 ms of frames, 441 at 44100 Hz.
  const std::size_t block = static_cast<std::size_t>(mix.sampleRate / 100);
  const std::size_t maxGap = 3;
  const std::size_t frames = mix.frames();
  const auto channels = static_cast<std::size_t>(mix.channels);
  std::vector<Segment> segments;
  // Counts the quiet blocks since the last loud one. Up to three are bridged, a fourth makes the
  // next loud block open a new segment. It starts above the limit, as if silence came before the
  // mix.
  std::size_t quietBlocks = maxGap + 1;
  // A last block that is not full is left out.
  for (std::size_t start = 0; start + block <= frames; start += block) {
    double sum = 0.0;
    for (std::size_t i = start; i < start + block; ++i) {
      const double v = mix.samples[i * channels] / 32768.0;
      sum += v * v;
    }
    const bool loud = std::sqrt(sum / static_cast<double>(block)) > threshold;
    if (loud) {
      if (quietBlocks > maxGap || segments.empty()) {
        segments.push_back({start, start + block});
      } else {
        // The end moves past any short gap just bridged, so those quiet blocks become part of the
        // segment.
        segments.back().end = start + block;
      }
      quietBlocks = 0;
    } else {
      ++quietBlocks;
    }
  }
  return segments;
}

double SteadyRms(const engine::PcmData& mix, const Segment& segment) {
  const std::size_t length = segment.end - segment.begin;
  // A fifth is dropped at each end, so 1000 frames are measured from 200 to 800 and the starting
  // and stopping of the sound do not lower the result.
  const std::size_t from = segment.begin + length / 5;
  const std::size_t to = segment.end - length / 5;
  const auto channels = static_cast<std::size_t>(mix.channels);
  double sum = 0.0;
  for (std::size_t i = from; i < to; ++i) {
    const double v = mix.samples[i * channels] / 32768.0;
    sum += v * v;
  }
  // An empty segment gives 0 and avoids a division by zero.
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

// For ratios of amplitude, hence the factor 20: a ratio of 10 is 20 dB, and 0 gives minus
// infinity.
double Decibels(double ratio) { return 20.0 * std::log10(ratio); }

}  // namespace audio_test
