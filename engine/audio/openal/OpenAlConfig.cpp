#include "engine/audio/openal/OpenAlConfig.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "engine/audio/AudioError.h"

namespace engine::audio_detail {
namespace {

// OpenAL Soft keeps its configuration for the life of the process, so this does too.
struct Configured {
  AudioBackend::Kind kind;
  std::filesystem::path file;
  std::filesystem::path configFile;
};
std::optional<Configured> configured;

// Every driver except the null one (no device is a failure we handle ourselves) and the wave
// writer (only on request); the trailing comma keeps the rest in the library's own order.
constexpr const char* kDeviceDrivers = "-null,-wave,";

// ALSA's library prints its own diagnostics on stderr when OpenAL Soft probes a machine without
// a sound card (eight lines of "ALSA lib ... cannot find card"). We report a missing device in one
// line of our own, so its messages go nowhere. The library is the one OpenAL Soft loads later:
// opened here by the same name, it is the same instance, and stays loaded for the process.
extern "C" void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (alsa == nullptr) return;  // no ALSA: OpenAL Soft will not use it either
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"))) set(&DropAlsaMessage);
}

std::string Describe(const AudioBackend& b) {
  return b.kind == AudioBackend::Kind::WaveFile ? "the wave file " + b.file.string() : "the platform sound device";
}

std::string ConfigText(const AudioBackend& backend, const std::filesystem::path& waveFile) {
  const bool wave = backend.kind == AudioBackend::Kind::WaveFile;
  std::string text =
      "# Written by the engine before OpenAL Soft starts; these keys override a user's ~/.alsoftrc.\n"
      "[general]\n";
  text += std::string("drivers = ") + (wave ? "wave" : kDeviceDrivers) + "\n";
  text +=
      "channels = stereo\n"
      "frequency = 44100\n"
      "sample-type = float32\n"
      "hrtf = false\n"
      "stereo-mode = speakers\n"
      "volume-adjust = 0\n"
      "sources = 256\n";
  if (wave) {
    // Analysed mixes stay linear: no limiter, no dither.
    text += "output-limiter = false\ndither = false\n[wave]\nbformat = false\nfile = " + waveFile.string() + "\n";
  }
  return text;
}

}  // namespace

void ConfigureOpenAl(const AudioBackend& backend) {
  std::filesystem::path waveFile;
  if (backend.kind == AudioBackend::Kind::WaveFile) {
    if (backend.file.empty()) throw AudioError("AudioBackend::WaveFile: no file was named");
    waveFile = std::filesystem::absolute(backend.file).lexically_normal();
    const std::string text = waveFile.string();
    if (text.find_first_of("\n\r") != std::string::npos)
      throw AudioError(text, "a wave file name may not hold line breaks");
  }
  if (configured) {
    if (configured->kind == backend.kind && configured->file == waveFile) return;
    AudioBackend previous{configured->kind, configured->file};
    throw AudioError("AudioDevice::Open: OpenAL Soft was set up for " + Describe(previous) +
                     " in this process and reads its configuration only once, so " + Describe(backend) +
                     " cannot be opened; use a process of its own");
  }

  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = ".";
  const std::filesystem::path configFile = folder / ("orvane-openal-" + std::to_string(::getpid()) + ".conf");
  {
    std::ofstream out(configFile, std::ios::trunc);
    out << ConfigText(backend, waveFile);
    if (!out) throw AudioError(configFile.string(), "the OpenAL configuration cannot be written");
  }
  ::setenv("ALSOFT_CONF", configFile.c_str(), 1);
  // OpenAL Soft's own error lines repeat what our warning says; ALSOFT_LOGLEVEL set by the user wins.
  ::setenv("ALSOFT_LOGLEVEL", "0", 0);
  if (backend.kind != AudioBackend::Kind::WaveFile) QuietAlsa();
  ::setenv("ALSOFT_DRIVERS", backend.kind == AudioBackend::Kind::WaveFile ? "wave" : kDeviceDrivers, 1);
  configured = Configured{backend.kind, waveFile, configFile};
}

void ForgetOpenAlConfigFile() {
  if (!configured || configured->configFile.empty()) return;
  std::error_code ignored;
  std::filesystem::remove(configured->configFile, ignored);
  configured->configFile.clear();
}

}  // namespace engine::audio_detail
