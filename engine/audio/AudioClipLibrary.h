#pragma once
// engine::AudioClipLibrary — the clips of a resource store, loaded once by resource path.
//
//   AudioClipLibrary clips(store);
//   AudioClip& hit = clips.Load("Audio/Sounds/hit");      // Audio/Sounds/hit.wav or .ogg
//   clips.InstallResolver(resolvers);                     // templates name clips by path
//
// A path names a ".wav" or an ".ogg" file (both with one stem is an error naming both). Each
// clip keeps the resource path as its name and lives as long as the library. Clips loaded
// while a device is open are prepared on it at once, so their first play allocates nothing.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetResolvers;
class AudioClip;
class ResourceStore;

class AudioClipLibrary {
 public:
  explicit AudioClipLibrary(const ResourceStore& store);
  ~AudioClipLibrary();
  AudioClipLibrary(const AudioClipLibrary&) = delete;
  AudioClipLibrary& operator=(const AudioClipLibrary&) = delete;

  /// The clip at `path`, loaded on first use. ResourceError when the store has no such clip,
  /// AudioError naming the file when it cannot be decoded.
  AudioClip& Load(std::string_view path);
  /// Loads every clip under `folder` ("" is the whole store); returns how many there are.
  std::size_t LoadAll(std::string_view folder);
  /// A clip already loaded, nullptr when not.
  AudioClip* Find(std::string_view path) const;
  /// Lets templates name clips by resource path ("audio clip"); unknown paths load on demand
  /// and paths that are no clip fail the template load.
  void InstallResolver(AssetResolvers& resolvers);

 private:
  const ResourceStore& store_;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace engine
