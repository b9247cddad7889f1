/*
 * Plays voices through OpenAL, on a sound device or into a wave file. OpenOpenAlBackend sets the
 * library up, opens the device and context and hands both to the back end, which owns them until
 * its destructor. The constructor makes a fixed set of sources; clips become AL buffers, and Start
 * ties one to a source. Parameter changes go through Apply, which compares them with a record of
 * what was last passed for that voice to save AL calls. Changes made between BeginFrame and
 * EndFrame are meant to reach the mixer together, and EndFrame then looks for errors.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/openal/OpenAlConfig.h"
#include "engine/core/Log.h"

namespace engine::audio_detail {
namespace {

// OpenAL is right-handed with -Z forward; the engine is left-handed with +Z forward.
void ToAl(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Turning one axis round switches handedness: (1, 2, 3) goes to AL as (1, 2, -3).
  out[2] = -v.z;
}

// EFX functions are looked up at run time, as they belong to an extension. The set is used only
// when all four were found; otherwise voices keep filter 0 and Apply leaves filtering out.
struct Efx {
  LPALGENFILTERS genFilters = nullptr;
  LPALDELETEFILTERS deleteFilters = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;
  bool present() const { return genFilters && deleteFilters && filteri && filterf; }
};

class OpenAlBackend final : public VoiceBackend {
 public:
  OpenAlBackend(ALCdevice* device, ALCcontext* context, int voices, std::string description)
      : device_(device), context_(context), description_(std::move(description)) {
    // AL calls act on the current context, so this has to come before the extension queries and
    // source creation below.
    alcMakeContextCurrent(context_);
    if (alcIsExtensionPresent(device_, "ALC_EXT_EFX")) {
      efx_.genFilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
      efx_.deleteFilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
      efx_.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
      efx_.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
    if (!efx_.present()) Log::Warning("audio: OpenAL EFX is missing; mixer low-pass filters have no effect");
    sourceDistanceModel_ = alIsExtensionPresent("AL_EXT_source_distance_model");
    if (sourceDistanceModel_) alEnable(AL_SOURCE_DISTANCE_MODEL);
    spatializeExt_ = alIsExtensionPresent("AL_SOFT_source_spatialize");
    directChannelsExt_ = alIsExtensionPresent("AL_SOFT_direct_channels");
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(1.0f);
    alSpeedOfSound(343.3f);
    // Clears any error left by the setup calls; otherwise the first check in the loop would take
    // it for a failed source and end with no voices.
    alGetError();

    // The voices are made once: playing never creates AL objects.
    voices_.reserve(static_cast<std::size_t>(voices));
    for (int i = 0; i < voices; ++i) {
      Voice v;
      alGenSources(1, &v.source);
      // The first refusal ends the loop and the voices made so far are kept: if 64 are asked for
      // and 40 granted, voiceCount() returns 40, and only indexes 0 to 39 are valid.
      if (alGetError() != AL_NO_ERROR) break;
      if (efx_.present()) {
        efx_.genFilters(1, &v.filter);
        efx_.filteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        efx_.filterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
        // A voice without a filter still plays; 0 tells Apply and the destructor to leave its
        // filter alone.
        if (alGetError() != AL_NO_ERROR) v.filter = 0;
      }
      voices_.push_back(v);
    }
    if (static_cast<int>(voices_.size()) < voices)
      Log::Warning("audio: the sound device gave " + std::to_string(voices_.size()) + " of " + std::to_string(voices) +
                   " voices");
  }

  // Tears down from the inside out: sources let go of their buffers and are deleted before their
  // filters, then the context is released and destroyed, and the device closes last because the
  // context lives on it.
  ~OpenAlBackend() override {
    alcMakeContextCurrent(context_);
    for (Voice& v : voices_) {
      alSourceStop(v.source);
      alSourcei(v.source, AL_BUFFER, 0);
      alDeleteSources(1, &v.source);
      if (v.filter != 0) efx_.deleteFilters(1, &v.filter);
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  const std::string& description() const override { return description_; }
  int voiceCount() const override { return static_cast<int>(voices_.size()); }

  std::uint32_t CreateBuffer(const AudioClip& clip) override {
    ALuint buffer = 0;
    // AL holds an error until it is read, so an older one is dropped here to keep it from being
    // blamed on this clip.
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    const auto& data = clip.data();
    // OpenAL refuses empty buffers; one silent frame stands in for an empty clip.
    static const std::int16_t silence[2] = {0, 0};
    const void* bytes = data.empty() ? static_cast<const void*>(silence) : static_cast<const void*>(data.data());
    // The size is in bytes: an empty stereo clip sends 4 (one 16-bit sample for each channel), an
    // empty mono clip 2.
    const ALsizei size = data.empty() ? static_cast<ALsizei>(sizeof(std::int16_t) * static_cast<std::size_t>(clip.channels()))
                                      : static_cast<ALsizei>(data.size() * sizeof(std::int16_t));
    alBufferData(buffer, format, bytes, size, clip.frequency());
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR) {
      // The exception leaves the caller without an id, so the buffer name has to be given back
      // here.
      alDeleteBuffers(1, &buffer);
      throw AudioError(clip.name(), "the sound device refused the clip's samples (OpenAL error " + std::to_string(error) + ")");
    }
    return buffer;
  }

  // AL refuses to delete a buffer that a source still holds, and voices keep theirs after
  // stopping, so every holder is stopped and detached first. Zeroing the record also matters
  // because AL may hand out the same id again: Start would otherwise believe the new buffer was
  // already attached.
  void DeleteBuffer(std::uint32_t buffer) override {
    for (Voice& v : voices_)
      if (v.buffer == buffer) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        v.buffer = 0;
      }
    const ALuint b = buffer;
    alDeleteBuffers(1, &b);
  }

  // Asks the library to hold the frame's changes back until alcProcessContext, so that they take
  // effect together. The frame time is not needed, as AL advances the sources itself.
  void BeginFrame(float) override { alcSuspendContext(context_); }
  void EndFrame() override {
    alcProcessContext(context_);
    CheckErrors();
  }

  void SetListener(const ListenerParams& listener) override {
    // listenerSet_ makes the first call go through even when it equals the default listener_.
    if (listenerSet_ && listener == listener_) return;
    listener_ = listener;
    listenerSet_ = true;
    ALfloat position[3];
    ToAl(listener.position, position);
    // AL takes the orientation as six floats, the forward vector first and the up vector after it.
    ALfloat orientation[6];
    ToAl(listener.forward, orientation);
    ToAl(listener.up, orientation + 3);
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);  // source velocities are relative to the listener
  }

  void Start(int voice, std::uint32_t buffer, float, const VoiceParams& params, float offset) override {
    Voice& v = voices_[static_cast<std::size_t>(voice)];
    // AL rejects a new buffer on a source that is playing or paused, so the stop has to come
    // before the attachment.
    alSourceStop(v.source);
    // OpenAL Soft allocates a queue entry whenever a source takes a buffer, so a voice keeps
    // its buffer between plays and only a change of clip sets it.
    if (v.buffer != buffer) {
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
      v.buffer = buffer;
    }
    // Everything is sent again, so nothing in the new play rests on what the voice's earlier use
    // left behind.
    Apply(v, params, true);
    // Set before alSourcePlay so that playback begins at this point. AL rejects negative offsets;
    // -0.2 becomes 0, and so does NaN, because the comparison is false.
    alSourcef(v.source, AL_SEC_OFFSET, offset > 0.0f ? offset : 0.0f);
    alSourcePlay(v.source);
  }

  void Update(int voice, const VoiceParams& params) override {
    Apply(voices_[static_cast<std::size_t>(voice)], params, false);
  }

  void Stop(int voice) override { alSourceStop(voices_[static_cast<std::size_t>(voice)].source); }
  void Pause(int voice) override { alSourcePause(voices_[static_cast<std::size_t>(voice)].source); }
  // On a paused source alSourcePlay carries on from where it stopped; on one that is playing or
  // stopped it starts again from the beginning.
  void Resume(int voice) override { alSourcePlay(voices_[static_cast<std::size_t>(voice)].source); }

  bool Finished(int voice) override {
    // This value stays if the query fails, so a source that cannot be read counts as finished.
    // Paused sources do not, and neither do those never played, which AL reports as initial.
    ALint state = AL_STOPPED;
    alGetSourcei(voices_[static_cast<std::size_t>(voice)].source, AL_SOURCE_STATE, &state);
    return state == AL_STOPPED;
  }

  float Offset(int voice) override {
    ALfloat seconds = 0.0f;
    alGetSourcef(voices_[static_cast<std::size_t>(voice)].source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  void SetOffset(int voice, float seconds) override {
    alSourcef(voices_[static_cast<std::size_t>(voice)].source, AL_SEC_OFFSET, seconds);
  }

 private:
  // One AL source with its optional low-pass filter. `sent` and `buffer` mirror the source so that
  // unchanged values need no call; code that changes the source behind them has to keep them true.
  struct Voice {
    ALuint source = 0;
    ALuint filter = 0;
    std::uint32_t buffer = 0;  // the buffer the source holds, kept after it stops
    VoiceParams sent;  // what the AL source holds
  };

  // Sends what differs from what the source holds (everything when `all`).
  void Apply(Voice& v, const VoiceParams& p, bool all) {
    VoiceParams& s = v.sent;
    if (all || p.gain != s.gain) alSourcef(v.source, AL_GAIN, p.gain);
    if (all || p.pitch != s.pitch) alSourcef(v.source, AL_PITCH, p.pitch);
    if (all || p.looping != s.looping) alSourcei(v.source, AL_LOOPING, p.looping ? AL_TRUE : AL_FALSE);
    if (all || p.gainHF != s.gainHF) {
      if (v.filter != 0 && p.gainHF < 1.0f) {
        efx_.filterf(v.filter, AL_LOWPASS_GAINHF, p.gainHF);
        // A source copies the filter's settings when it is attached, so each new gainHF needs a
        // fresh attachment; altering the filter alone would not be heard. At 1.0 and above the
        // filter is taken off instead.
        alSourcei(v.source, AL_DIRECT_FILTER, static_cast<ALint>(v.filter));
      } else if (v.filter != 0) {
        alSourcei(v.source, AL_DIRECT_FILTER, AL_FILTER_NULL);
      }
    }
    if (all || p.spatial != s.spatial) {
      // A flat voice sits at the listener's own position with no rolloff, so distance and
      // direction do not alter it. Where the extensions exist, spatial voices are positioned even
      // when their clip is stereo, and flat stereo goes straight to the output channels.
      alSourcei(v.source, AL_SOURCE_RELATIVE, p.spatial ? AL_FALSE : AL_TRUE);
      if (spatializeExt_) alSourcei(v.source, AL_SOURCE_SPATIALIZE_SOFT, p.spatial ? AL_TRUE : AL_FALSE);
      if (directChannelsExt_) alSourcei(v.source, AL_DIRECT_CHANNELS_SOFT, p.spatial ? AL_FALSE : AL_TRUE);
      if (!p.spatial) {
        alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(v.source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
      }
    }
    if (p.spatial) {
      // Turning spatial resends the whole group. While a voice is flat its source is held at the
      // origin, yet `sent` goes on recording new positions: after a move to x = 5, comparing with
      // `sent` would find no change and leave the source at 0.
      const bool spatialChanged = all || !s.spatial;
      ALfloat value[3];
      if (spatialChanged || p.position != s.position) {
        ToAl(p.position, value);
        alSourcefv(v.source, AL_POSITION, value);
      }
      if (spatialChanged || p.velocity != s.velocity) {
        ToAl(p.velocity, value);
        alSourcefv(v.source, AL_VELOCITY, value);
      }
      if (spatialChanged || p.model != s.model) {
        // Rolloff 0 switches attenuation off even without per-source models. Without that
        // extension, other voices follow the inverse clamped model set for the whole context in
        // the constructor.
        alSourcef(v.source, AL_ROLLOFF_FACTOR, p.model == DistanceModel::None ? 0.0f : 1.0f);
        if (sourceDistanceModel_) {
          const ALint model = p.model == DistanceModel::Linear    ? AL_LINEAR_DISTANCE_CLAMPED
                              : p.model == DistanceModel::Inverse ? AL_INVERSE_DISTANCE_CLAMPED
                                                                  : AL_NONE;
          alSourcei(v.source, AL_DISTANCE_MODEL, model);
        }
      }
      if (spatialChanged || p.referenceDistance != s.referenceDistance)
        alSourcef(v.source, AL_REFERENCE_DISTANCE, p.referenceDistance);
      if (spatialChanged || p.maxDistance != s.maxDistance) alSourcef(v.source, AL_MAX_DISTANCE, p.maxDistance);
    }
    // Last, because the comparisons above need the old values through `s`.
    s = p;
  }

  void CheckErrors() {
    // Reading also clears the error, so this runs every frame even after the one warning has been
    // logged.
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR && !errorLogged_) {
      errorLogged_ = true;  // once: a fault repeats every frame
      Log::Warning("audio: OpenAL reported error " + std::to_string(error) + " (" +
                   (alGetString(error) != nullptr ? alGetString(error) : "?") + ")");
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::string description_;
  Efx efx_;
  bool sourceDistanceModel_ = false;
  bool spatializeExt_ = false;
  bool directChannelsExt_ = false;
  std::vector<Voice> voices_;
  ListenerParams listener_;
  bool listenerSet_ = false;
  bool errorLogged_ = false;
};

}  // namespace

std::unique_ptr<VoiceBackend> OpenOpenAlBackend(const AudioBackend& backend, int voices, std::string& failure) {
  // Has to come before the first OpenAL call, because the library reads its configuration once, at
  // that point.
  ConfigureOpenAl(backend);
  const bool wave = backend.kind == AudioBackend::Kind::WaveFile;
  ALCdevice* device = alcOpenDevice(nullptr);
  // Placed ahead of the null check so that the written file is removed when opening fails as well.
  ForgetOpenAlConfigFile();
  if (device == nullptr) {
    if (wave) throw AudioError(backend.file.string(), "OpenAL Soft's wave writer cannot open this file for writing");
    failure = "OpenAL Soft found no usable output";
    return nullptr;
  }
  // Name and value pairs closed by a 0. Any voice may get a mono or a stereo clip, so the full
  // number is requested for both kinds.
  const ALCint attributes[] = {ALC_FREQUENCY, 44100, ALC_MONO_SOURCES, voices, ALC_STEREO_SOURCES, voices, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (context == nullptr) {
    // No back end owns the device yet, so it is closed here; once the constructor below has run,
    // its destructor does this.
    alcCloseDevice(device);
    if (wave) throw AudioError(backend.file.string(), "OpenAL Soft cannot start mixing into this file");
    failure = "OpenAL Soft could not start mixing on its device";
    return nullptr;
  }
  const char* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  std::string description = std::string("OpenAL Soft (") + (name != nullptr ? name : "device") + ")";
  if (wave) description = "OpenAL Soft (wave file " + backend.file.string() + ")";
  return std::make_unique<OpenAlBackend>(device, context, voices, std::move(description));
}

}  // namespace engine::audio_detail
