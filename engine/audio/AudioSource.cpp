/*
 * Runs a source through stopped, delayed and playing states, with pause as a separate flag. While
 * playing, it either holds a backend voice (voice_ >= 0) or is virtual: virtualTime_ then advances
 * in Sync, and a voice is asked for again at that position. Begin and EndPlayback are the two
 * places that reset the playback state, and the other methods go through them. MakeVoiceParams
 * combines the source's settings, mixer group and listener into what the backend receives, and
 * records the loudness that AudibleGain reports.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/audio/VoiceBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;
// Keeps the reference distance above zero; with a minimum distance of 0 the inverse model would
// otherwise divide 0 by 0 at the listener.
constexpr float kMinReference = 1e-3f;

float Finite(float value, const char* what) {
  if (!std::isfinite(value)) throw std::invalid_argument(std::string("AudioSource: ") + what + " must be a finite number");
  return value;
}

// The attenuation the device applies by distance, for choosing the quietest voice to steal.
float DistanceGain(const audio_detail::VoiceParams& p, float distance) {
  // With reference 2, maximum 10 and distance 4, Inverse gives 2 / 4 = 0.5 and Linear gives 1 - 2
  // / 8 = 0.75.
  const float d = Mathf::Clamp(distance, p.referenceDistance, p.maxDistance);
  switch (p.model) {
    case audio_detail::DistanceModel::Inverse: return p.referenceDistance / d;
    case audio_detail::DistanceModel::Linear:
      return 1.0f - (d - p.referenceDistance) / (p.maxDistance - p.referenceDistance);
    case audio_detail::DistanceModel::None: break;
  }
  return 1.0f;
}

}  // namespace

AudioSource::AudioSource() { audio_detail::AddSource(this); }

AudioSource::~AudioSource() {
  EndPlayback();
  audio_detail::RemoveSource(this);
}

void AudioSource::SetClip(AudioClip* clip) {
  // Setting the same clip again leaves playback running; a different one stops it.
  if (clip == clip_) return;
  EndPlayback();
  clip_ = clip;
}

void AudioSource::SetVolume(float volume) { volume_ = Mathf::Clamp01(Finite(volume, "the volume")); }
void AudioSource::SetPitch(float pitch) { pitch_ = Mathf::Clamp(Finite(pitch, "the pitch"), kMinPitch, kMaxPitch); }

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  // At once, so that a clip about to end keeps going.
  AudioDevice* device = AudioDevice::Current();
  if (device != nullptr && voice_ >= 0) device->backend().Update(voice_, MakeVoiceParams(*device));
}

void AudioSource::SetPriority(int priority) { priority_ = Mathf::Clamp(priority, 0, 256); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Mathf::Clamp01(Finite(blend, "the spatial blend")); }
void AudioSource::SetMinDistance(float distance) {
  minDistance_ = std::fmax(0.0f, Finite(distance, "the minimum distance"));
  // Pushes the maximum up to keep it beyond the minimum: a minimum of 50 with a maximum of 40
  // makes the maximum 50.001.
  if (maxDistance_ <= minDistance_) maxDistance_ = minDistance_ + kMinReference;
}
void AudioSource::SetMaxDistance(float distance) {
  maxDistance_ = std::fmax(minDistance_ + kMinReference, Finite(distance, "the maximum distance"));
}
void AudioSource::SetDopplerLevel(float level) { dopplerLevel_ = Mathf::Clamp(Finite(level, "the doppler level"), 0.0f, 5.0f); }

void AudioSource::SetRolloffCurve(std::span<const Vector2> keys) {
  for (const Vector2& k : keys)
    if (!std::isfinite(k.x) || !std::isfinite(k.y))
      throw std::invalid_argument("AudioSource: rolloff curve keys must be finite numbers");
  // Reached only when all keys passed, so a rejected curve leaves the old one in place.
  rolloffCurve_.assign(keys.begin(), keys.end());
}

// --- Playback ------------------------------------------------------------------------------

void AudioSource::Play() {
  AudioDevice* device = AudioDevice::Current();
  // Tested before EndPlayback, so a call that cannot start anything does not cut off what is
  // playing.
  if (clip_ == nullptr || device == nullptr || !isActiveAndEnabled()) return;
  EndPlayback();
  Begin(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f)
    throw std::invalid_argument("AudioSource::PlayDelayed: the delay must be a finite number of seconds >= 0, got " +
                                std::to_string(seconds));
  if (seconds == 0.0f) {
    Play();
    return;
  }
  if (clip_ == nullptr || AudioDevice::Current() == nullptr || !isActiveAndEnabled()) return;
  EndPlayback();
  // No voice is taken yet; Sync counts delayLeft_ down and calls Begin.
  state_ = PlayState::Delayed;
  delayLeft_ = seconds;
}

void AudioSource::Stop() { EndPlayback(); }

void AudioSource::Pause() {
  if (state_ == PlayState::Stopped || paused_) return;
  paused_ = true;
  AudioDevice* device = AudioDevice::Current();
  if (device != nullptr && voice_ >= 0) {
    // The position is saved because time() reads virtualTime_ while paused, and UnPause restarts
    // from it if the voice has gone.
    virtualTime_ = device->backend().Offset(voice_);
    device->backend().Pause(voice_);
  }
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  AudioDevice* device = AudioDevice::Current();
  // A delayed source needs only the flag cleared: Sync then goes on with the countdown.
  if (device == nullptr || state_ != PlayState::Playing) return;
  if (voice_ >= 0) {
    device->backend().Resume(voice_);
  } else {
    device->StartVoice(*this, static_cast<float>(virtualTime_), true);
  }
}

float AudioSource::time() const {
  if (state_ != PlayState::Playing) return 0.0f;
  AudioDevice* device = AudioDevice::Current();
  if (device != nullptr && voice_ >= 0 && !paused_) return device->backend().Offset(voice_);
  return static_cast<float>(virtualTime_);
}

void AudioSource::SetTime(float seconds) {
  if (state_ != PlayState::Playing || clip_ == nullptr) return;
  const float t = Mathf::Clamp(Finite(seconds, "the time"), 0.0f, clip_->length());
  // Stored even when a voice exists, so that time() reports the new position during a pause.
  virtualTime_ = t;
  AudioDevice* device = AudioDevice::Current();
  if (device != nullptr && voice_ >= 0) device->backend().SetOffset(voice_, t);
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { EndPlayback(); }

void AudioSource::Begin(float offset) {
  // Callers must make sure a device is open, as the pointer is dereferenced unchecked.
  AudioDevice& device = *AudioDevice::Current();
  state_ = PlayState::Playing;
  paused_ = false;
  virtualTime_ = offset;
  delayLeft_ = 0.0f;
  serial_ = device.nextSerial_++;
  // Forgets the earlier position, so a source moved between two plays does not start with a huge
  // velocity.
  moved_ = false;
  velocity_ = Vector3::Zero();
  device.StartVoice(*this, offset, true);
}

void AudioSource::EndPlayback() {
  if (voice_ >= 0) {
    if (AudioDevice* device = AudioDevice::Current()) device->StopVoice(*this);
    // The handle is dropped even when no device is left to stop it on.
    voice_ = -1;
  }
  state_ = PlayState::Stopped;
  paused_ = false;
  virtualTime_ = 0.0;
  delayLeft_ = 0.0f;
}

void AudioSource::Sync(AudioDevice& device, float seconds) {
  // Leaving here while paused also freezes a delay and the virtual clock.
  if (state_ == PlayState::Stopped || paused_) return;
  if (state_ == PlayState::Delayed) {
    delayLeft_ -= seconds;
    if (delayLeft_ <= 0.0f) Begin(0.0f);
    return;
  }
  if (spatial()) {
    const Vector3 position = transform().position();
    // The first Sync after Begin has no earlier position and gives zero. Later, 0.5 units in 0.02
    // s make 25 units per second.
    velocity_ = moved_ && seconds > 0.0f ? (position - lastPosition_) / seconds : Vector3::Zero();
    lastPosition_ = position;
    moved_ = true;
  }
  if (voice_ >= 0) {
    if (device.backend().Finished(voice_)) {
      EndPlayback();
      return;
    }
    device.backend().Update(voice_, MakeVoiceParams(device));
    return;
  }
  // Virtual: the clock plays the clip.
  const double length = clip_ != nullptr ? clip_->length() : 0.0;
  // Clip time runs at the pitch: a 0.02 s frame at pitch 1.5 adds 0.03 s.
  virtualTime_ += static_cast<double>(seconds) * Mathf::Clamp(pitch_, kMinPitch, kMaxPitch);
  if (virtualTime_ >= length) {
    if (!loop_ || length <= 0.0) {
      EndPlayback();
      return;
    }
    // The remainder carries over, even past several laps: 10.25 s in a 4 s clip becomes 2.25 s.
    virtualTime_ = std::fmod(virtualTime_, length);
  }
  device.StartVoice(*this, static_cast<float>(virtualTime_), false);
}

audio_detail::VoiceParams AudioSource::MakeVoiceParams(const AudioDevice& device) {
  audio_detail::VoiceParams p;
  float gain = Mathf::Clamp01(volume_);
  if (output_ != nullptr) {
    gain *= output_->EffectiveVolume();
    p.gainHF = output_->EffectiveGainHF();
  }
  p.pitch = Mathf::Clamp(pitch_, kMinPitch, kMaxPitch);
  p.looping = loop_;
  p.spatial = spatial();
  if (p.spatial) {
    const audio_detail::ListenerState& listener = device.listener();
    // Before the first Sync, lastPosition_ is stale or unset, so the transform is read directly.
    p.position = moved_ ? lastPosition_ : transform().position();
    p.velocity = (velocity_ - listener.velocity) * Mathf::Clamp(dopplerLevel_, 0.0f, 5.0f);
    p.referenceDistance = std::fmax(minDistance_, kMinReference);
    p.maxDistance = std::fmax(maxDistance_, p.referenceDistance + kMinReference);
    const float distance = Vector3::Distance(p.position, listener.params.position);
    switch (rolloffMode_) {
      case AudioRolloffMode::Logarithmic: p.model = audio_detail::DistanceModel::Inverse; break;
      case AudioRolloffMode::Linear: p.model = audio_detail::DistanceModel::Linear; break;
      case AudioRolloffMode::Custom:
        p.model = audio_detail::DistanceModel::None;
        // The curve is multiplied into the gain because the None model has no attenuation by
        // distance. At distance 10 of 40 it is read at 0.25.
        gain *= Mathf::Clamp01(EvaluateRolloffCurve(rolloffCurve_, distance / p.maxDistance));
        break;
    }
    // Includes the distance, while p.gain leaves it to the device: gain 0.8 at a distance gain of
    // 0.5 records 0.4 but sends 0.8.
    lastGain_ = Mathf::Clamp01(gain) * DistanceGain(p, distance);
  } else {
    lastGain_ = Mathf::Clamp01(gain);
  }
  p.gain = Mathf::Clamp01(gain);
  return p;
}

// As of the last MakeVoiceParams, so a setter called since then may not show yet.
float AudioSource::AudibleGain() const { return lastGain_; }

// Hands over the fields themselves, bypassing the setters and their clamping; MakeVoiceParams
// therefore clamps volume, pitch, doppler level and distances again.
void AudioSource::VisitFields(FieldVisitor& v, AudioSource& s) {
  v.Field("clip", s.clip_);
  v.Field("output", s.output_);
  v.Field("playOnAwake", s.playOnAwake_);
  v.Field("loop", s.loop_);
  v.Field("volume", s.volume_);
  v.Field("pitch", s.pitch_);
  v.Field("priority", s.priority_);
  v.Field("spatialBlend", s.spatialBlend_);
  v.Field("minDistance", s.minDistance_);
  v.Field("maxDistance", s.maxDistance_);
  v.Field("rolloffMode", s.rolloffMode_);
  v.Field("rolloffCurve", s.rolloffCurve_);
  v.Field("dopplerLevel", s.dopplerLevel_);
}

}  // namespace engine
