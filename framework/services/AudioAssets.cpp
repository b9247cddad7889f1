/*
 * Finds clips, mixers and mixer groups by name and keeps what it loads in one State made on
 * demand. A clip request tries the content store, then the generated one, each with its own
 * library; a group request goes through the mixer named before the slash. Install offers the clip
 * and group look-ups to the resolvers, and Reset drops the whole State.
 */
#include "framework/services/AudioAssets.h"

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerAsset.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/ContentStore.h"

namespace Orvane::Audio {
namespace {

// The libraries are optional because each needs its store to be constructed; FindIn fills them at
// the first look-up.
struct State {
  std::optional<engine::AudioClipLibrary> content;
  std::optional<engine::AudioClipLibrary> generated;
  std::vector<std::unique_ptr<engine::AudioMixer>> mixers;
  bool mixersLoaded = false;
};

// Made on first use and kept to the end of the process: sources in the world may still point
// at the clips while static objects are destroyed.
State* state = nullptr;

State& TheState() {
  if (state == nullptr) state = new State();
  return *state;
}

const engine::ResourceKind& ClipKind() {
  static const engine::ResourceKind kind{"audio clip", {".wav", ".ogg"}};
  return kind;
}

// Tries the loaded clips first, then asks the store. The Contains check turns an absent path into
// nullptr, which lets FindClip go on to the next store instead of failing in Load.
engine::AudioClip* FindIn(std::optional<engine::AudioClipLibrary>& library, const engine::ResourceStore& store,
                          std::string_view path) {
  if (!library) library.emplace(store);
  if (engine::AudioClip* clip = library->Find(path)) return clip;
  if (!store.Contains(path, ClipKind())) return nullptr;
  return &library->Load(path);
}

}  // namespace

engine::AudioClip* AudioAssets::FindClip(std::string_view path) {
  State& s = TheState();
  if (engine::AudioClip* clip = FindIn(s.content, ContentStore::Get(), path)) return clip;
  // Reached only when the content store has no such clip, so a content file replaces a generated
  // sound of the same path.
  if (const engine::ResourceStore* generated = ContentStore::Generated()) return FindIn(s.generated, *generated, path);
  return nullptr;
}

engine::AudioMixer* AudioAssets::FindMixer(std::string_view name) {
  State& s = TheState();
  // A flag rather than an empty list marks the mixers as loaded, so a folder without mixers is
  // listed only once.
  if (!s.mixersLoaded) {
    s.mixersLoaded = true;
    const engine::ResourceStore& store = ContentStore::Get();
    for (const engine::ResourceEntry& entry : store.List(mixersFolder, engine::ResourceKind::Yaml()))
      s.mixers.push_back(engine::LoadAudioMixer(store, entry.path));
  }
  for (const auto& mixer : s.mixers)
    if (mixer->name() == name) return mixer.get();
  return nullptr;
}

engine::AudioMixerGroup* AudioAssets::FindGroup(std::string_view name) {
  // Splits at the first slash: "Main/Music" asks mixer "Main" for "Music", and "Main/A/B" asks it
  // for "A/B". A name without a slash matches no group.
  const std::size_t slash = name.find('/');
  if (slash == std::string_view::npos) return nullptr;
  engine::AudioMixer* mixer = FindMixer(name.substr(0, slash));
  return mixer == nullptr ? nullptr : mixer->FindGroup(name.substr(slash + 1));
}

void AudioAssets::Install(engine::AssetResolvers& resolvers) {
  resolvers.Install<engine::AudioClip>("audio clip", [](std::string_view name) { return FindClip(name); });
  resolvers.Install<engine::AudioMixerGroup>("audio mixer group",
                                             [](std::string_view name) { return FindGroup(name); });
}

void AudioAssets::Reset() {
  // The State owns the mixers, so mixer pointers handed out earlier must not be used after this.
  // Clearing the pointer makes the next look-up build a new State.
  delete state;
  state = nullptr;
}

}  // namespace Orvane::Audio
