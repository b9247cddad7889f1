/*
 * Checks decoded PCM on its way into a clip and undoes the clip's ties when it dies. LoadFile
 * picks a decoder by extension and hands the result to the constructor, so loaded and hand-made
 * clips pass the same checks. A clip is tied to the sources that point at it and to the device
 * that holds its buffer, and the destructor cuts both.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/AudioRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VorbisReader.h"
#include "engine/audio/WavReader.h"

namespace engine {

// The checks read pcm_ and name_, since the parameters have been moved from.
AudioClip::AudioClip(std::string name, PcmData pcm) : name_(std::move(name)), pcm_(std::move(pcm)) {
  if (pcm_.channels < 1 || pcm_.channels > 2)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": " + std::to_string(pcm_.channels) +
                                " channels; a clip is mono or stereo");
  if (pcm_.sampleRate < 1 || pcm_.sampleRate > 384000)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": sample rate " + std::to_string(pcm_.sampleRate) +
                                " Hz is outside 1..384000");
  // The channel check above must come first, as it rules out a remainder by zero. A stereo clip of
  // 7 samples fails here: the last frame would lack its right sample.
  if (pcm_.samples.size() % static_cast<std::size_t>(pcm_.channels) != 0)
    throw std::invalid_argument("AudioClip \"" + name_ + "\": " + std::to_string(pcm_.samples.size()) +
                                " samples are not whole frames of " + std::to_string(pcm_.channels) + " channels");
}

AudioClip::~AudioClip() {
  // Sources let go before the buffer is released, so none is still playing it when the device
  // deletes it.
  for (AudioSource* source : audio_detail::Sources())
    if (source->clip() == this) source->SetClip(nullptr);
  // device_ is null when the clip was never uploaded or its device closed first.
  if (device_ != nullptr) device_->ReleaseClip(*this);
}

std::unique_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file, std::string name) {
  std::string extension = file.extension().string();
  // tolower is undefined for negative values, so each character goes through unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name.empty()) name = file.stem().string();
  if (extension == ".wav") return std::make_unique<AudioClip>(std::move(name), ReadWavFile(file));
  if (extension == ".ogg") return std::make_unique<AudioClip>(std::move(name), ReadOggFile(file));
  throw AudioError(file.string(), "unknown audio file type \"" + extension + "\"; clips are .wav or .ogg files");
}

}  // namespace engine
