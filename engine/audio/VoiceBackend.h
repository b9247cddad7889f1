#pragma once
// engine::audio_detail::VoiceBackend — what a device back end does: a fixed set of voices that
// play device buffers, and the listener. AudioDevice decides which source gets which voice;
// the back ends (openal/, null/) only render. Internal to the audio module.
//
// Coordinates are the engine's (left-handed, Y up, Z forward); a back end converts them.

#include <cstdint>
#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class AudioClip;
}

namespace engine::audio_detail {

enum class DistanceModel : std::uint8_t {
  None,         ///< no attenuation by distance (2-D sources, custom curves)
  Inverse,      ///< reference / clamp(d, reference, max)
  Linear,       ///< 1 - (clamp(d, reference, max) - reference) / (max - reference)
};

/// Everything a voice needs to sound as its source wants.
struct VoiceParams {
  float gain = 1.0f;          ///< 0..1, mixer volume and custom rolloff included
  float pitch = 1.0f;         ///< > 0
  float gainHF = 1.0f;        ///< the low-pass filter's high-frequency gain, 1 = no filter
  bool looping = false;
  bool spatial = false;       ///< false: 2-D, heard at the listener without panning or falloff
  Vector3 position;           ///< world position (spatial only)
  Vector3 velocity;           ///< world velocity for the doppler shift, relative to the listener
  DistanceModel model = DistanceModel::None;
  float referenceDistance = 1.0f;
  float maxDistance = 500.0f;

  bool operator==(const VoiceParams&) const = default;
};

struct ListenerParams {
  Vector3 position;
  Vector3 forward = Vector3::Forward();
  Vector3 up = Vector3::Up();

  bool operator==(const ListenerParams&) const = default;
};

/// The listener as the device tracks it between frames.
struct ListenerState {
  ListenerParams params;
  Vector3 velocity;  ///< from the listener's movement over the last frame
  bool placed = false;  ///< params hold a real listener's pose (a frame has seen one)
};

class VoiceBackend {
 public:
  virtual ~VoiceBackend() = default;

  /// "OpenAL Soft 1.19.1 (alsa)", "null".
  virtual const std::string& description() const = 0;
  /// The voices made at start-up; fixed for the back end's life.
  virtual int voiceCount() const = 0;

  /// Copies a clip into a device buffer; returns its handle (never 0).
  virtual std::uint32_t CreateBuffer(const AudioClip& clip) = 0;
  /// Frees a buffer no voice plays any more (voices that still hold it let go of it).
  virtual void DeleteBuffer(std::uint32_t buffer) = 0;

  /// Opens a batch of changes for one frame that lasted `seconds` (the null back end advances
  /// its voices by it); every change until EndFrame takes effect together.
  virtual void BeginFrame(float seconds) = 0;
  virtual void EndFrame() = 0;

  virtual void SetListener(const ListenerParams& listener) = 0;

  /// Starts `voice` on `buffer` (a clip of `length` seconds) at `offset` seconds. A voice may
  /// keep its last buffer after it stops; starting it on that buffer again is the cheapest.
  virtual void Start(int voice, std::uint32_t buffer, float length, const VoiceParams& params, float offset) = 0;
  /// Applies changed parameters to a started voice (a back end skips what did not change).
  virtual void Update(int voice, const VoiceParams& params) = 0;
  virtual void Stop(int voice) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  /// Whether a started voice reached the end of a non-looping buffer.
  virtual bool Finished(int voice) = 0;
  /// Play position in seconds.
  virtual float Offset(int voice) = 0;
  virtual void SetOffset(int voice, float seconds) = 0;
};

}  // namespace engine::audio_detail
