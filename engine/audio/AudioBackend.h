#pragma once
// engine::AudioBackend — which back end AudioDevice::Open starts.
//
//   OpenAL()          the platform's sound device through OpenAL Soft; with no device it falls
//                     back to Null (one log line)
//   Null()            no sound: sources play by the frame clock, for tests that do not listen
//   WaveFile(path)    OpenAL Soft's wave writer: the whole mix goes to a WAV file (32-bit float,
//                     stereo, 44.1 kHz), rendered in real time, complete when the device closes

#include <cstdint>
#include <filesystem>
#include <utility>

namespace engine {

struct AudioBackend {
  enum class Kind : std::uint8_t { OpenAL, Null, WaveFile };

  Kind kind = Kind::OpenAL;
  std::filesystem::path file;  ///< WaveFile only: where the mix is written

  static AudioBackend OpenAL() { return {Kind::OpenAL, {}}; }
  static AudioBackend Null() { return {Kind::Null, {}}; }
  static AudioBackend WaveFile(std::filesystem::path file) { return {Kind::WaveFile, std::move(file)}; }
};

}  // namespace engine
