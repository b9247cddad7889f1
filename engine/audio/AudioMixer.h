#pragma once
// engine::AudioMixer, engine::AudioMixerGroup — where sources send their sound: a tree of
// groups under "Master", each with a volume, a mute switch and a low-pass filter, and named
// parameters exposed to code.
//
//   AudioMixer mixer("Main");                       // has the group "Master"
//   AudioMixerGroup& music = mixer.AddGroup("Music", mixer.master());
//   mixer.ExposeParameter("lowpass", music, MixerParameter::LowpassCutoff);
//   mixer.SetFloat("lowpass", 800.0f);               // muffles every source routed to Music
//
// Units. A group's volume is a linear gain 0..1 (like a source's volume); an exposed Volume
// parameter is in decibels (0 dB = gain 1, -80 dB or less = silence, at most +0 dB); a low-pass
// cutoff is in Hz (10 .. 22000, 22000 = open; see Lowpass.h for what the device does with it).
// A source routed to a group hears the product of the volumes of the group and its ancestors
// (0 when any is muted) and every low-pass on that chain.
//
// A group's volume can also glide to a new value over a short time (FadeVolume: a duck under a
// pause, say). Glides advance with AudioMixer::Advance, which every open AudioDevice's Update
// runs for every mixer with the frame's real time, so they go on while game time stands still.
//
// Changes reach playing sources at the next AudioDevice::Update. Destroying a mixer leaves the
// sources that were routed to its groups without a group (they play straight to the device).
// Groups live as long as their mixer; their addresses do not change.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return name_; }
  AudioMixer& mixer() const { return *mixer_; }
  /// The parent group; nullptr for Master.
  AudioMixerGroup* parent() const { return parent_; }

  /// Linear gain 0..1.
  float volume() const { return volume_; }
  /// Sets the linear gain, clamped to 0..1, and ends a glide; std::invalid_argument when not
  /// finite.
  void SetVolume(float volume);
  /// Glides the linear gain from where it is to `target` (clamped to 0..1) in a straight line
  /// over `seconds` of AudioMixer::Advance; `seconds` of 0 or less sets it at once. A new glide
  /// or SetVolume replaces the running one. std::invalid_argument when either is not finite.
  void FadeVolume(float target, float seconds);
  /// Whether a glide is running.
  bool fading() const { return fadeSeconds_ > 0.0f; }
  /// Where the running glide ends; the volume when none runs.
  float fadeTarget() const { return fading() ? fadeTarget_ : volume_; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  /// Low-pass cutoff in Hz.
  float lowpassCutoff() const { return lowpassCutoff_; }
  /// Sets the cutoff, clamped to 10..22000 Hz; std::invalid_argument when not finite.
  void SetLowpassCutoff(float hz);

  /// The gain a source routed here gets from the mixer: the product of the volumes up to
  /// Master, 0 when any of them is muted.
  float EffectiveVolume() const;
  /// The device's high-frequency gain for this group's chain of low-pass filters (0..1).
  float EffectiveGainHF() const;

 private:
  friend class AudioMixer;
  AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent);
  void Advance(float seconds);

  AudioMixer* mixer_;
  std::string name_;
  AudioMixerGroup* parent_;
  float volume_ = 1.0f;
  // The running glide: from fadeFrom_ to fadeTarget_ over fadeSeconds_ (0: none).
  float fadeFrom_ = 1.0f;
  float fadeTarget_ = 1.0f;
  float fadeSeconds_ = 0.0f;
  float fadeElapsed_ = 0.0f;
  bool mute_ = false;
  float lowpassCutoff_;
};

/// What an exposed parameter controls.
enum class MixerParameter : std::uint8_t {
  Volume,         ///< the group's volume, in dB
  LowpassCutoff,  ///< the group's low-pass cutoff, in Hz
};

class AudioMixer {
 public:
  /// A mixer with one group, "Master".
  explicit AudioMixer(std::string name);
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }
  AudioMixerGroup& master() const { return *groups_.front(); }
  /// Adds a group under `parent` (a group of this mixer). std::invalid_argument when the name
  /// is empty or taken, or `parent` belongs to another mixer.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup& parent);
  /// The group with this name, nullptr when none.
  AudioMixerGroup* FindGroup(std::string_view name) const;
  /// Every group, Master first, in the order added.
  const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  /// Exposes one setting of `group` under `name`. std::invalid_argument when the name is empty
  /// or taken, or the group belongs to another mixer.
  void ExposeParameter(std::string name, AudioMixerGroup& group, MixerParameter parameter);
  /// Sets an exposed parameter (dB or Hz, see above); false when no parameter has this name.
  /// std::invalid_argument when the value is not finite.
  bool SetFloat(std::string_view name, float value);
  /// Reads an exposed parameter into `value`; false (value untouched) when there is none.
  bool GetFloat(std::string_view name, float& value) const;
  /// Puts an exposed parameter back to its default (0 dB, 22000 Hz); false when there is none.
  bool ClearFloat(std::string_view name);

  /// Moves every group's glide on by `seconds` (real time; 0 or less, or not finite, does
  /// nothing). AudioDevice::Update calls it for every mixer.
  void Advance(float seconds);

 private:
  struct Exposed {
    std::string name;
    AudioMixerGroup* group;
    MixerParameter parameter;
  };
  const Exposed* FindExposed(std::string_view name) const;
  void CheckOwn(const AudioMixerGroup& group, const char* where) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Exposed> exposed_;
};

/// Decibels to a linear gain: 0 dB → 1; -80 dB and below → 0.
float DecibelsToGain(float decibels);
/// A linear gain to decibels: 1 → 0 dB; 0 (and below 1e-4) → -80 dB.
float GainToDecibels(float gain);

}  // namespace engine
