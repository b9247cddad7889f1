/*
 * Caches decoded clips by resource path on top of a store that finds the files. Load is the one
 * place where clips enter the map; LoadAll and the resolver both go through it. The library keeps
 * a reference to the store, which must therefore outlive it.
 */
#include "engine/audio/AudioClipLibrary.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/ResourceStore.h"

namespace engine {
namespace {

const ResourceKind& ClipKind() {
  static const ResourceKind kind{"audio clip", {".wav", ".ogg"}};
  return kind;
}

}  // namespace

AudioClipLibrary::AudioClipLibrary(const ResourceStore& store) : store_(store) {}
// Defaulted here because the header only declares AudioClip, and destroying the map needs the full
// type.
AudioClipLibrary::~AudioClipLibrary() = default;

AudioClip& AudioClipLibrary::Load(std::string_view path) {
  if (AudioClip* clip = Find(path)) return *clip;
  const ResourceEntry entry = store_.Find(path, ClipKind());
  // If decoding or preparing throws, nothing has been stored yet, so a later call tries again.
  std::unique_ptr<AudioClip> clip = AudioClip::LoadFile(store_.FullPath(entry), entry.path);
  if (AudioDevice* device = AudioDevice::Current()) device->Prepare(*clip);
  // Taken before the pointer moves into the map. The clip itself stays put on the heap, so the
  // reference holds however the map grows.
  AudioClip& loaded = *clip;
  clips_.emplace(entry.path, std::move(clip));
  return loaded;
}

std::size_t AudioClipLibrary::LoadAll(std::string_view folder) {
  const std::vector<ResourceEntry> entries = store_.List(folder, ClipKind());
  for (const ResourceEntry& entry : entries) Load(entry.path);
  // Counts the clips found, including those loaded earlier.
  return entries.size();
}

AudioClip* AudioClipLibrary::Find(std::string_view path) const {
  const auto it = clips_.find(path);
  return it == clips_.end() ? nullptr : it->second.get();
}

void AudioClipLibrary::InstallResolver(AssetResolvers& resolvers) {
  // The lambda captures this, so the library must outlive any use of the resolver.
  resolvers.Install<AudioClip>("audio clip", [this](std::string_view name) -> AudioClip* {
    if (AudioClip* clip = Find(name)) return clip;
    // Asking the store first turns an unknown name into nullptr, where Load would throw.
    if (!store_.Contains(name, ClipKind())) return nullptr;
    return &Load(name);
  });
}

}  // namespace engine
