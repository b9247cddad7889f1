#pragma once
// engine::AudioSource — a component that plays a clip at its scene object.
//
//   auto& source = object.AddComponent<AudioSource>();
//   source.SetClip(&hit);
//   source.SetOutputAudioMixerGroup(sounds);
//   source.SetSpatialBlend(1.0f);                 // 3-D: heard from the object's position
//   source.PlayDelayed(0.25f);
//
// Playback. Play starts the clip from the beginning (again, if it plays); PlayDelayed starts it
// after that many seconds of real time, counted by the device's Update, so to within a frame.
// Pause holds the position (or the remaining delay) until UnPause. Stop, a new clip, disabling
// the component or destroying it end playback. A source is playing from Play (or PlayDelayed)
// until Stop or the end of a non-looping clip; a paused source is not playing. Nothing happens
// without a clip or without an open AudioDevice. See AudioDevice.h for voices and stealing.
//
// Spatial blend: below 0.5 the source is 2-D (heard at the listener, no falloff, no panning);
// from 0.5 on it is 3-D, placed at the object's world position each Update and faded with the
// rolloff of AudioRolloff.h between the minimum and maximum distance. 3-D sources should be
// mono clips; stereo ones are mixed down to be placed. Doppler: dopplerLevel 0 (the default)
// is off; 1 shifts the pitch by the source's speed relative to the listener as sound would at
// 343 m/s; values between scale the shift. Velocities come from movement between Updates.
//
// Ranges (setters clamp): volume 0..1, pitch 0.01..3 (no reverse play), priority 0..256,
// spatial blend 0..1, minimum distance >= 0, maximum distance > minimum, doppler 0..5.
// Non-finite numbers are std::invalid_argument. The gain heard is volume × the mixer group's
// effective volume × the rolloff, clamped to 1.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/audio/AudioFields.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioClip;
class AudioDevice;
class AudioMixerGroup;
class FieldVisitor;

namespace audio_detail {
struct VoiceParams;
}

class AudioSource : public Component {
 public:
  static constexpr int kDefaultPriority = 128;

  AudioSource();
  ~AudioSource() override;

  // --- What plays, and how loud ------------------------------------------------------------
  AudioClip* clip() const { return clip_; }
  /// Sets the clip; a playing (or paused, or delayed) source stops first.
  void SetClip(AudioClip* clip);
  /// The mixer group the source sends to; nullptr: straight to the device.
  AudioMixerGroup* outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(AudioMixerGroup* group) { output_ = group; }
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  /// Takes effect at once, also on a playing source.
  void SetLoop(bool loop);
  /// Play whenever the component becomes enabled in an active object.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  /// 0 = most important .. 256 = least; decides which voice is stolen when all are busy.
  int priority() const { return priority_; }
  void SetPriority(int priority);

  // --- 3-D -----------------------------------------------------------------------------------
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  bool spatial() const { return spatialBlend_ >= 0.5f; }
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);
  AudioRolloffMode rolloffMode() const { return rolloffMode_; }
  void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
  /// Keys (distance / maxDistance, gain) of the Custom rolloff.
  const std::vector<Vector2>& rolloffCurve() const { return rolloffCurve_; }
  /// Replaces the keys (reusing the storage). std::invalid_argument for non-finite keys.
  void SetRolloffCurve(std::span<const Vector2> keys);
  float dopplerLevel() const { return dopplerLevel_; }
  void SetDopplerLevel(float level);

  // --- Playback ------------------------------------------------------------------------------
  /// Starts the clip from its beginning.
  void Play();
  /// Starts the clip after `seconds` (>= 0, finite; std::invalid_argument otherwise).
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  /// Started and not yet stopped or ended (a delayed source counts); false while paused.
  bool isPlaying() const { return state_ != PlayState::Stopped && !paused_; }
  bool isPaused() const { return state_ != PlayState::Stopped && paused_; }
  /// Playing without a device voice (all were busy with more important sources).
  bool isVirtual() const { return state_ == PlayState::Playing && voice_ < 0; }
  /// Play position in seconds within the clip (0 while stopped or delayed).
  float time() const;
  /// Moves the play position (clamped to the clip); no effect while stopped.
  void SetTime(float seconds);

  static void VisitFields(FieldVisitor& visitor, AudioSource& source);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioDevice;
  friend class AudioClip;
  enum class PlayState : std::uint8_t { Stopped, Delayed, Playing };

  void Begin(float offset);
  void EndPlayback();
  // One frame of the device's sync: `seconds` of real time have passed.
  void Sync(AudioDevice& device, float seconds);
  audio_detail::VoiceParams MakeVoiceParams(const AudioDevice& device);
  float AudibleGain() const;

  // Authored fields (templates).
  AudioClip* clip_ = nullptr;
  AudioMixerGroup* output_ = nullptr;
  bool playOnAwake_ = false;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  int priority_ = kDefaultPriority;
  float spatialBlend_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  std::vector<Vector2> rolloffCurve_{{0.0f, 1.0f}, {1.0f, 0.0f}};
  float dopplerLevel_ = 0.0f;

  // Playback.
  PlayState state_ = PlayState::Stopped;
  bool paused_ = false;
  int voice_ = -1;              // the device voice, -1 when none
  double virtualTime_ = 0.0;    // play position while without a voice, or paused
  float delayLeft_ = 0.0f;
  std::uint64_t serial_ = 0;    // when it last started: older sources are stolen first
  float lastGain_ = 0.0f;
  Vector3 lastPosition_;
  Vector3 velocity_;
  bool moved_ = false;          // lastPosition_ holds a position of an earlier Update
};

}  // namespace engine
