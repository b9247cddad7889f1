/*
 * Keeps a tree of groups whose settings are combined on demand: a source's gain comes from walking
 * its group's parent links up to Master, so a change on a parent reaches its descendants with
 * nothing to propagate. Exposed parameters are names that lead to one setting of one group,
 * converting decibels to linear gain on the way. The constructor enters the mixer in the shared
 * registry; the destructor takes it out and then detaches the sources still routed here.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Lowpass.h"
#include "engine/core/Mathf.h"

namespace engine {
namespace {

constexpr float kSilentDecibels = -80.0f;

void CheckFinite(float value, const std::string& what) {
  if (!std::isfinite(value)) throw std::invalid_argument(what + ": the value must be a finite number");
}

}  // namespace

float DecibelsToGain(float decibels) {
  if (decibels <= kSilentDecibels) return 0.0f;
  // Levels above 0 dB are cut to 0, so the gain stays at most 1; -20 dB gives 10^-1 = 0.1.
  return std::pow(10.0f, std::fmin(decibels, 0.0f) / 20.0f);
}

float GainToDecibels(float gain) {
  // The negated test also sends NaN to silence and keeps zero and negative gains away from log10.
  if (!(gain > 1e-4f)) return kSilentDecibels;
  return std::fmax(kSilentDecibels, 20.0f * std::log10(gain));
}

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent)
    : mixer_(&mixer), name_(std::move(name)), parent_(parent), lowpassCutoff_(kLowpassMaxHz) {}

void AudioMixerGroup::SetVolume(float volume) {
  CheckFinite(volume, "AudioMixerGroup \"" + name_ + "\" volume");
  volume_ = Mathf::Clamp01(volume);
  // Zero marks "no glide", so a running one ends here and cannot overwrite the new volume at the
  // next Advance.
  fadeSeconds_ = 0.0f;
}

void AudioMixerGroup::FadeVolume(float target, float seconds) {
  CheckFinite(target, "AudioMixerGroup \"" + name_ + "\" volume glide target");
  CheckFinite(seconds, "AudioMixerGroup \"" + name_ + "\" volume glide time");
  if (seconds <= 0.0f) {
    SetVolume(target);
    return;
  }
  // Starting from the present volume means a glide that replaces another one continues without a
  // jump.
  fadeFrom_ = volume_;
  fadeTarget_ = Mathf::Clamp01(target);
  fadeSeconds_ = seconds;
  fadeElapsed_ = 0.0f;
}

void AudioMixerGroup::Advance(float seconds) {
  if (!fading()) return;
  fadeElapsed_ += seconds;
  // A frame longer than the time left lands exactly on the target instead of overshooting it.
  if (fadeElapsed_ >= fadeSeconds_) {
    volume_ = fadeTarget_;
    fadeSeconds_ = 0.0f;
    return;
  }
  // From 1 to 0.2 over 0.5 s, after 0.25 s: 1 + (-0.8 * 0.5) = 0.6.
  volume_ = fadeFrom_ + (fadeTarget_ - fadeFrom_) * (fadeElapsed_ / fadeSeconds_);
}

void AudioMixerGroup::SetLowpassCutoff(float hz) {
  CheckFinite(hz, "AudioMixerGroup \"" + name_ + "\" low-pass cutoff");
  lowpassCutoff_ = Mathf::Clamp(hz, kLowpassMinHz, kLowpassMaxHz);
}

float AudioMixerGroup::EffectiveVolume() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_) {
    if (g->mute_) return 0.0f;
    gain *= g->volume_;
  }
  return gain;
}

float AudioMixerGroup::EffectiveGainHF() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent_)
    if (g->lowpassCutoff_ < kLowpassMaxHz) gain *= LowpassGainHF(g->lowpassCutoff_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
  // Master must go in first, because master() returns the front entry. Plain new is used since the
  // group's constructor is private and make_unique is no friend.
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master", nullptr)));
  audio_detail::AddMixer(this);
}

void AudioMixer::Advance(float seconds) {
  // The negated comparison rejects NaN as well as zero and negative steps.
  if (!(seconds > 0.0f) || !std::isfinite(seconds)) return;
  for (const auto& group : groups_) group->Advance(seconds);
}

AudioMixer::~AudioMixer() {
  audio_detail::RemoveMixer(this);
  // Runs in the destructor body, while groups_ is still alive, so output->mixer() can still be
  // read.
  for (AudioSource* source : audio_detail::Sources()) {
    AudioMixerGroup* output = source->outputAudioMixerGroup();
    if (output != nullptr && &output->mixer() == this) source->SetOutputAudioMixerGroup(nullptr);
  }
}

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup& parent) {
  if (name.empty()) throw std::invalid_argument("AudioMixer \"" + name_ + "\": a group needs a name");
  if (FindGroup(name) != nullptr)
    throw std::invalid_argument("AudioMixer \"" + name_ + "\" already has a group \"" + name + "\"");
  CheckOwn(parent, "AddGroup");
  groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, std::move(name), &parent)));
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

void AudioMixer::CheckOwn(const AudioMixerGroup& group, const char* where) const {
  if (&group.mixer() != this)
    throw std::invalid_argument("AudioMixer \"" + name_ + "\"::" + where + ": the group \"" + group.name() +
                                "\" belongs to the mixer \"" + group.mixer().name() + "\"");
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup& group, MixerParameter parameter) {
  if (name.empty()) throw std::invalid_argument("AudioMixer \"" + name_ + "\": an exposed parameter needs a name");
  if (FindExposed(name) != nullptr)
    throw std::invalid_argument("AudioMixer \"" + name_ + "\" already exposes a parameter \"" + name + "\"");
  CheckOwn(group, "ExposeParameter");
  exposed_.push_back({std::move(name), &group, parameter});
}

// The pointer leads into exposed_, so it holds only until the next ExposeParameter, which may
// reallocate the vector.
const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
  for (const Exposed& e : exposed_)
    if (e.name == name) return &e;
  return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const Exposed* e = FindExposed(name);
  if (e == nullptr) return false;
  // An unknown name has already returned false, so a non-finite value throws only for a parameter
  // that exists.
  CheckFinite(value, "AudioMixer \"" + name_ + "\" parameter \"" + std::string(name) + "\"");
  if (e->parameter == MixerParameter::Volume) {
    e->group->SetVolume(DecibelsToGain(value));
  } else {
    e->group->SetLowpassCutoff(value);
  }
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Exposed* e = FindExposed(name);
  if (e == nullptr) return false;
  // Reads the stored setting, so a volume set to +6 dB comes back as 0 dB, and during a glide this
  // is the momentary level.
  value = e->parameter == MixerParameter::Volume ? GainToDecibels(e->group->volume()) : e->group->lowpassCutoff();
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const Exposed* e = FindExposed(name);
  if (e == nullptr) return false;
  if (e->parameter == MixerParameter::Volume) {
    e->group->SetVolume(1.0f);
  } else {
    e->group->SetLowpassCutoff(kLowpassMaxHz);
  }
  return true;
}

}  // namespace engine
