#pragma once
// engine::AudioDevice — the open sound output: a fixed pool of voices that sources borrow while
// they play, and the per-frame sync of sources and the listener.
//
//   auto audio = AudioDevice::Open(AudioBackend::OpenAL());
//   audio->Attach(world);       // syncs in FramePhase::AfterLateUpdate, after every LateUpdate
//
// One device is open at a time (Current()). Sources and listeners find it themselves; a source
// played while no device is open stays silent and stopped.
//
// Back ends. The engine configures OpenAL Soft itself before its first call: it writes a
// configuration file (driver list, stereo at 44.1 kHz, no HRTF, and for WaveFile the output
// file) to the temporary folder and points ALSOFT_CONF and ALSOFT_DRIVERS at it, so settings
// in a user's ~/.alsoftrc do not decide the driver or the format. OpenAL Soft reads that
// configuration once per process: after the first OpenAL or WaveFile device, a device of the
// other kind (or a wave file elsewhere) cannot be opened in the same process (AudioError says
// so). Null never touches OpenAL.
//
// Voices. The device makes `voices` voices up front (OpenAL sources with a low-pass filter
// each). Play takes a free voice; when none is free it steals the voice of the least important
// playing source: the highest priority number (0 is the most important, 256 the least), then
// the quietest, then the one playing longest — but only from a source whose priority number is
// at least the new one's. A source left without a voice keeps playing virtually: its time runs
// on with the frame clock, it ends and loops as if heard, and it takes a voice again at the
// next Update that finds one free. A free voice that last played the same clip is taken first
// (OpenAL Soft allocates when a voice changes clip). Playing, stopping and syncing allocate
// nothing once a clip has its device buffer (Prepare makes it ahead of the first play) and a
// voice that played it before is free.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioClip;
class AudioSource;
class World;

namespace audio_detail {
class VoiceBackend;
struct ListenerState;
}  // namespace audio_detail

struct AudioDeviceSettings {
  int voices = 64;  ///< voices made up front (1..255)
};

struct AudioStats {
  int voices = 0;          ///< voices of the device
  int voicesInUse = 0;     ///< voices playing or paused for a source
  int virtualSources = 0;  ///< sources playing without a voice
  int steals = 0;          ///< voices taken from a playing source since the device opened
};

class AudioDevice {
 public:
  /// Opens the back end. OpenAL falls back to Null when no sound device can be opened (one
  /// warning line in the log). AudioError when WaveFile cannot write its file, when OpenAL Soft
  /// was already configured differently in this process, or when the settings are out of range;
  /// std::logic_error when a device is already open.
  static std::unique_ptr<AudioDevice> Open(const AudioBackend& backend, const AudioDeviceSettings& settings = {});
  /// The open device, nullptr when none.
  static AudioDevice* Current();

  /// Stops every source, frees every device buffer and closes the back end (a wave file is
  /// complete once this returns).
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  /// The back end that runs: Null after a fallback.
  AudioBackend::Kind kind() const { return kind_; }
  /// "OpenAL Soft (wave file /tmp/mix.wav)", "null", ...
  const std::string& description() const;

  /// Runs Update every frame of `world` in FramePhase::AfterLateUpdate with the frame's
  /// unscaled time. The world must outlive the attachment (Detach, or close the device, first).
  void Attach(World& world);
  void Detach();
  /// The per-frame sync after a frame of `seconds` real time: every mixer's volume glides move
  /// on (AudioMixer::Advance), delayed sources whose delay ran out start, ended ones stop,
  /// virtual ones advance or take a free voice, and every voiced source's volume, pitch, filter
  /// and position (and the listener's) reach the back end.
  void Update(float seconds);

  /// Makes the device buffer of `clip` now, so that its first play allocates nothing.
  void Prepare(const AudioClip& clip);
  AudioStats stats() const;

 private:
  friend class AudioClip;
  friend class AudioSource;
  struct Voice {
    AudioSource* owner = nullptr;
    std::uint32_t buffer = 0;  // the clip buffer it last played
  };

  AudioDevice(std::unique_ptr<audio_detail::VoiceBackend> backend, AudioBackend::Kind kind);

  std::uint32_t BufferFor(const AudioClip& clip);
  void ReleaseClip(const AudioClip& clip);
  // Gives `source` a voice (stealing one if its priority allows) and starts it at `offset`;
  // false when it stays virtual.
  bool StartVoice(AudioSource& source, float offset, bool maySteal);
  void StopVoice(AudioSource& source);
  audio_detail::VoiceBackend& backend() { return *backend_; }
  const audio_detail::ListenerState& listener() const { return *listener_; }
  void SyncListener();

  std::unique_ptr<audio_detail::VoiceBackend> backend_;
  AudioBackend::Kind kind_;
  std::vector<Voice> voices_;
  int voicesInUse_ = 0;
  int steals_ = 0;
  std::uint64_t nextSerial_ = 1;
  std::vector<const AudioClip*> clips_;  // clips with a buffer on this device
  std::unique_ptr<audio_detail::ListenerState> listener_;
  World* world_ = nullptr;
  std::uint32_t systemId_ = 0;
  float lastFrameSeconds_ = 0.0f;
};

}  // namespace engine
