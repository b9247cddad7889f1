#pragma once
// engine::AudioClip — a sound held in memory as 16-bit PCM, mono or stereo, at its own rate.
//
//   auto hit = AudioClip::LoadFile(store.FullPath(entry), "Audio/Sounds/hit");
//   source.SetClip(hit.get());
//
// A clip is made from decoded PCM or loaded from a WAV or Ogg Vorbis file (see WavReader.h and
// VorbisReader.h for what is accepted). The open AudioDevice copies it into a device buffer the
// first time it plays (or ahead of time with AudioDevice::Prepare). A clip is neither copied
// nor moved: sources point at it. Destroying a clip stops every source playing it and leaves
// them without a clip.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/PcmData.h"

namespace engine {

class AudioDevice;

class AudioClip {
 public:
  /// A clip of decoded PCM. std::invalid_argument for 0 or more than 2 channels, a rate
  /// outside 1..384000 Hz, or a sample count that is not whole frames.
  AudioClip(std::string name, PcmData pcm);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Loads a ".wav" or ".ogg" file, chosen by its extension (any case). `name` defaults to the
  /// file's stem. AudioError naming the file when it cannot be read or decoded.
  static std::unique_ptr<AudioClip> LoadFile(const std::filesystem::path& file, std::string name = {});

  const std::string& name() const { return name_; }
  int channels() const { return pcm_.channels; }
  /// Sample rate in Hz.
  int frequency() const { return pcm_.sampleRate; }
  /// Sample frames (samples per channel).
  std::size_t samples() const { return pcm_.frames(); }
  /// Duration in seconds at pitch 1.
  float length() const { return static_cast<float>(pcm_.seconds()); }
  /// Interleaved samples.
  const std::vector<std::int16_t>& data() const { return pcm_.samples; }

 private:
  friend class AudioDevice;

  std::string name_;
  PcmData pcm_;
  // The device copy: set by the device that uploaded it, cleared when either side goes.
  mutable AudioDevice* device_ = nullptr;
  mutable std::uint32_t buffer_ = 0;
};

}  // namespace engine
