/*
 * Runs the sound output: it opens a back end, lends its voices to sources and pushes the state of
 * listener and sources to it each frame. A voice and its source point at each other through owner
 * and voice_, and StartVoice and StopVoice change both sides together with the count of voices in
 * use. Clips get their buffers through BufferFor, and clips_ records them so that closing the
 * device can free them. Clip and device may go in either order, as each clears the other's record
 * of it.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VoiceBackend.h"
#include "engine/audio/null/NullBackend.h"
#include "engine/audio/openal/OpenAlBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Set at the end of the constructor and cleared in the destructor; Open relies on it to refuse a
// second device.
AudioDevice* current = nullptr;

constexpr int kMaxVoices = 255;

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(const AudioBackend& backend, const AudioDeviceSettings& settings) {
  if (current != nullptr)
    throw std::logic_error("AudioDevice::Open: a device (" + current->description() + ") is already open; close it first");
  if (settings.voices < 1 || settings.voices > kMaxVoices)
    throw AudioError("AudioDevice::Open: " + std::to_string(settings.voices) + " voices asked; 1.." +
                     std::to_string(kMaxVoices) + " are possible");

  std::unique_ptr<audio_detail::VoiceBackend> voices;
  // Kept apart from the request, so that kind() reports Null after a fallback.
  AudioBackend::Kind kind = backend.kind;
  if (backend.kind != AudioBackend::Kind::Null) {
    std::string failure;
    voices = audio_detail::OpenOpenAlBackend(backend, settings.voices, failure);
    if (voices == nullptr) {
      // Only the platform device may be missing; a wave file that cannot be written threw.
      Log::Warning("audio: no sound device could be opened (" + failure + "); playing silently");
      kind = AudioBackend::Kind::Null;
    }
  }
  if (voices == nullptr) voices = audio_detail::MakeNullBackend(settings.voices);
  // The constructor is private, which rules out make_unique.
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(voices), kind));
}

AudioDevice* AudioDevice::Current() { return current; }

AudioDevice::AudioDevice(std::unique_ptr<audio_detail::VoiceBackend> backend, AudioBackend::Kind kind)
    : backend_(std::move(backend)), kind_(kind), listener_(std::make_unique<audio_detail::ListenerState>()) {
  // Sized by what the back end reports, not by the number asked for, since voice numbers index
  // this vector directly.
  voices_.resize(static_cast<std::size_t>(backend_->voiceCount()));
  clips_.reserve(128);
  // Comes last, so a constructor that throws earlier leaves no pointer to a dead device.
  current = this;
}

// The order matters: first no world can call Update any more, then sources end while the back end
// still exists, then the buffers go, and the back end closes last. Clips may outlive the device,
// so their link to it is cleared; otherwise their destructors would call into it.
AudioDevice::~AudioDevice() {
  Detach();
  for (AudioSource* source : audio_detail::Sources()) source->EndPlayback();
  for (const AudioClip* clip : clips_) {
    backend_->DeleteBuffer(clip->buffer_);
    clip->device_ = nullptr;
    clip->buffer_ = 0;
  }
  clips_.clear();
  current = nullptr;
  backend_.reset();
}

const std::string& AudioDevice::description() const { return backend_->description(); }

void AudioDevice::Attach(World& world) {
  // Leaves the previous world first, so Update never runs for two worlds at once.
  Detach();
  world_ = &world;
  systemId_ = world.AddSystem(FramePhase::AfterLateUpdate, [this] { Update(world_->clock().unscaledDeltaTime); });
}

void AudioDevice::Detach() {
  if (world_ == nullptr) return;
  world_->RemoveSystem(systemId_);
  world_ = nullptr;
  systemId_ = 0;
}

void AudioDevice::Update(float seconds) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // times.
  if (!(seconds >= 0.0f)) seconds = 0.0f;
  backend_->BeginFrame(seconds);
  lastFrameSeconds_ = seconds;
  // Volume glides first, so this frame's sync hears where they are.
  for (AudioMixer* mixer : audio_detail::Mixers()) mixer->Advance(seconds);
  // Precedes the sources, so whatever they read of the listener during Sync belongs to this frame.
  SyncListener();
  const std::vector<AudioSource*>& sources = audio_detail::Sources();
  // Indexing with a fresh size check keeps the loop valid should the list grow during a Sync,
  // which could invalidate iterators.
  for (std::size_t i = 0; i < sources.size(); ++i) sources[i]->Sync(*this, seconds);
  backend_->EndFrame();
}

void AudioDevice::SyncListener() {
  audio_detail::ListenerState& state = *listener_;
  const AudioListener* active = AudioListener::Active();
  if (active == nullptr) {
    // Without an active listener the state returns to its defaults, so no old position feeds a
    // later velocity.
    state = audio_detail::ListenerState{};
  } else {
    const Transform& t = active->transform();
    const Vector3 position = t.position();
    // Velocity is the change of position over the frame: from x = 2 to 2.5 in 0.25 s gives 2 units
    // per second. It must be computed before the position is overwritten below. A listener not yet
    // placed, or a frame of zero length, gives zero velocity.
    state.velocity = state.placed && lastFrameSeconds_ > 0.0f ? (position - state.params.position) / lastFrameSeconds_
                                                               : Vector3::Zero();
    const Quaternion rotation = t.rotation();
    state.params.position = position;
    state.params.forward = rotation * Vector3::Forward();
    state.params.up = rotation * Vector3::Up();
    state.placed = true;
  }
  backend_->SetListener(state.params);
}

void AudioDevice::Prepare(const AudioClip& clip) { BufferFor(clip); }

std::uint32_t AudioDevice::BufferFor(const AudioClip& clip) {
  if (clip.device_ == this) return clip.buffer_;
  // The clip is marked only after the buffer exists, so a failed upload does not leave it looking
  // prepared.
  clip.buffer_ = backend_->CreateBuffer(clip);
  clip.device_ = this;
  clips_.push_back(&clip);
  return clip.buffer_;
}

void AudioDevice::ReleaseClip(const AudioClip& clip) {
  if (clip.device_ != this) return;
  // Voices forget the buffer's number, or a later buffer given the same number would seem to be
  // held by them already.
  for (Voice& v : voices_)
    if (v.buffer == clip.buffer_) v.buffer = 0;
  backend_->DeleteBuffer(clip.buffer_);
  clips_.erase(std::find(clips_.begin(), clips_.end(), &clip));
  clip.device_ = nullptr;
  clip.buffer_ = 0;
}

// The source must hold no voice on entry, because voice_ is overwritten without releasing an
// earlier one.
bool AudioDevice::StartVoice(AudioSource& source, float offset, bool maySteal) {
  if (source.clip_ == nullptr) return false;
  const std::uint32_t buffer = BufferFor(*source.clip_);
  // A free voice that holds this clip already, else one that holds none, else any free one.
  int chosen = -1;
  // Lower is better and 3 means none found. With free voices last holding buffers 7, 0 and 5, a
  // clip in buffer 5 ranks them 2, 1 and 0 and gets the third; rank 0 ends the search.
  int rank = 3;
  for (std::size_t v = 0; v < voices_.size() && rank > 0; ++v) {
    if (voices_[v].owner != nullptr) continue;
    const int r = voices_[v].buffer == buffer ? 0 : (voices_[v].buffer == 0 ? 1 : 2);
    if (r < rank) {
      rank = r;
      chosen = static_cast<int>(v);
    }
  }
  if (chosen < 0) {
    if (!maySteal) return false;
    // The least important playing source: highest priority number, then quietest, then oldest.
    AudioSource* victim = nullptr;
    // Reached only when no voice is free, so every owner here is set.
    for (std::size_t v = 0; v < voices_.size(); ++v) {
      AudioSource* o = voices_[v].owner;
      if (victim == nullptr || o->priority_ > victim->priority_ ||
          (o->priority_ == victim->priority_ &&
           (o->lastGain_ < victim->lastGain_ || (o->lastGain_ == victim->lastGain_ && o->serial_ < victim->serial_)))) {
        victim = o;
        chosen = static_cast<int>(v);
      }
    }
    // Equal priority may steal: a new source at 128 takes a voice from one at 128 or 200, but not
    // from one at 100.
    if (victim == nullptr || victim->priority_ < source.priority_) return false;
    // Must be read before the voice stops, so the victim can run on virtually from where it was
    // heard. A paused victim keeps the time it already has.
    if (!victim->paused_) victim->virtualTime_ = backend_->Offset(chosen);
    StopVoice(*victim);
    ++steals_;
  }
  backend_->Start(chosen, buffer, source.clip_->length(), source.MakeVoiceParams(*this), offset);
  // A paused source still takes a voice, held at its offset until it resumes.
  if (source.paused_) backend_->Pause(chosen);
  voices_[static_cast<std::size_t>(chosen)].owner = &source;
  voices_[static_cast<std::size_t>(chosen)].buffer = buffer;
  source.voice_ = chosen;
  ++voicesInUse_;
  return true;
}

// Does nothing for a source without a voice. The voice keeps its buffer number, which lets
// StartVoice prefer it when the same clip plays again.
void AudioDevice::StopVoice(AudioSource& source) {
  if (source.voice_ < 0) return;
  backend_->Stop(source.voice_);
  voices_[static_cast<std::size_t>(source.voice_)].owner = nullptr;
  source.voice_ = -1;
  --voicesInUse_;
}

AudioStats AudioDevice::stats() const {
  AudioStats s;
  s.voices = static_cast<int>(voices_.size());
  s.voicesInUse = voicesInUse_;
  s.steals = steals_;
  // Virtual sources are counted on demand, as the device keeps no list of them.
  for (const AudioSource* source : audio_detail::Sources())
    if (source->isVirtual()) ++s.virtualSources;
  return s;
}

}  // namespace engine
