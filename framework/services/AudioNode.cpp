/*
 * Plays one clip at a time on the AudioSource of the player's object and hands the player back
 * through Dispose. Play sets up the source, starts it now or after the reference's delay, and
 * schedules the disposal of a play that does not loop. Stop and a missing clip end in Dispose as
 * well, and OnDispose then tells the bound owner and releases the clip.
 */
#include "framework/services/AudioNode.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "framework/resources/SettingsManager.h"
#include "framework/resources/SoundSettings.h"

namespace Orvane::Audio::Entities {

engine::AudioSource& Node::source() {
  // Looked up on first use and cached, so the component must stay on the object as long as the
  // player is used.
  if (source_ == nullptr) source_ = gameObject().GetComponent<engine::AudioSource>();
  if (source_ == nullptr)
    throw std::logic_error("The audio player \"" + gameObject().name() + "\" has no AudioSource component");
  return *source_;
}

Node& Node::Play(const Reference& reference, float pitch, float volume, bool loop) {
  reference_ = reference;
  engine::AudioSource& s = source();
  s.SetClip(reference.clip);
  s.SetVolume(volume);
  s.SetPitch(pitch);
  s.SetLoop(loop);
  s.SetSpatialBlend(reference.spatial ? 1.0f : 0.0f);
  s.SetOutputAudioMixerGroup(reference.output);

  // Every play starts without a parent and at the local origin, so a caller that wants the player
  // elsewhere must move it after Play returns.
  SetParent(nullptr, false);
  transform().SetLocalPosition(engine::Vector3());

  // With no clip the caller still gets this player back, but already disposed. Returning here also
  // keeps the clip length below from being read through null.
  if (s.clip() == nullptr) {
    Dispose();
    return *this;
  }
  if (reference.delay > 0.0f) {
    Sequence({Delay(reference.delay, [this] { source().Play(); })});
  } else {
    s.Play();
  }
  // The delay counts towards the lifetime: a clip of length 2 with a delay of 0.5 is disposed
  // after 2.5.
  if (!loop) Sequence({Name(singleLoopTweenName), Delay(s.clip()->length() + reference.delay, [this] { Dispose(); })});
  return *this;
}

Node& Node::Play(const Reference& reference, float pitch) { return Play(reference, pitch, reference.volume, false); }

Node& Node::Play(const Reference& reference) { return Play(reference, reference.pitch, reference.volume, false); }

void Node::SetVolume(float volume) { source().SetVolume(volume); }

void Node::SetPitch(float pitch) { source().SetPitch(pitch); }

void Node::SetLoop(bool loop) {
  source().SetLoop(loop);
  // Without this, the disposal scheduled by Play would cut off a sound that has since been set to
  // loop.
  StopTween(singleLoopTweenName, false);
}

void Node::Stop() { Dispose(); }

void Node::Pause() { source().Pause(); }

void Node::Resume() { source().UnPause(); }

void Node::OnDispose() {
  if (currentBindDelegate_) {
    // Cleared before the call, so an owner that plays again from its callback binds anew.
    BindDelegate callback = std::move(currentBindDelegate_);
    currentBindDelegate_ = nullptr;
    callback(nullptr);
  }
  source().SetClip(nullptr);
}

Node& Node::Bind(BindDelegate bindDelegate) {
  // Replaces an earlier callback without calling it; an empty delegate simply unbinds.
  currentBindDelegate_ = std::move(bindDelegate);
  if (currentBindDelegate_) currentBindDelegate_(this);
  return *this;
}

void SoundSpatial::OnCreate() {
  Sound::OnCreate();
  Managers::SettingsManager::GetSettings<Settings::Application::Sound>().globalSpatialSettings.ApplyTo(source());
}

}  // namespace Orvane::Audio::Entities
