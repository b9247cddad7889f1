/*
 * Loads animation clips from the content store and then the generated one, and answers look-ups by
 * name. Each public query goes through Ready(), which triggers the one-time load and reports a
 * failed one again on later calls. Loaded clips are owned by a function-local state that the name
 * index points into.
 */
#include "framework/resources/AnimationClipsManager.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/GltfClips.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/AssetRegistry.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/MeshesManager.h"

namespace Orvane::Managers {
namespace {

struct State {
  // Owns the clips. The index holds raw pointers to them, which stay valid when this vector grows
  // because each clip has its own heap allocation.
  std::vector<std::unique_ptr<engine::AnimationClip>> clips;
  AssetRegistry<engine::AnimationClip> clipsByName{"AnimationClip"};
  std::exception_ptr failure;
};

State& TheState() {
  static State state;
  return state;
}

// EnsureInitialized() marks the class as initialised before loading, so a failed load is not
// retried. Without the rethrow, later callers would see a half-filled registry as if it were
// complete.
State& Ready() {
  AnimationClipsManager::EnsureInitialized();
  State& state = TheState();
  if (state.failure) std::rethrow_exception(state.failure);
  return state;
}

void Keep(State& state, std::unique_ptr<engine::AnimationClip> clip) {
  // Taken before the move, which leaves `clip` null.
  engine::AnimationClip& c = *clip;
  state.clips.push_back(std::move(clip));
  state.clipsByName.Add(c.name(), c);
}

}  // namespace

void AnimationClipsManager::Initialize() {
  State& state = TheState();
  static const engine::ResourceKind models{"model", {".gltf", ".glb"}};
  try {
    for (const engine::ResourceStore* store : {&ContentStore::Get(), ContentStore::Generated()}) {
      // Generated() may be null; the content store is always present.
      if (store == nullptr) continue;
      for (const engine::ResourceEntry& entry : store->List(animationsFolderName, engine::ResourceKind::Yaml())) {
        const std::string name = std::filesystem::path(entry.file).stem().string();
        Keep(state, std::make_unique<engine::AnimationClip>(engine::ParseClip(store->LoadText(entry), entry.file, name)));
      }
      for (const engine::ResourceEntry& entry : store->List(MeshesManager::modelsFolderName, models)) {
        for (auto& clip : engine::LoadGltfClips(store->FullPath(entry))) Keep(state, std::move(clip));
      }
    }
  } catch (...) {
    state.failure = std::current_exception();
    throw;
  }
}

std::span<engine::AnimationClip* const> AnimationClipsManager::GetClips() { return Ready().clipsByName.Items(); }

engine::AnimationClip& AnimationClipsManager::GetClipByName(std::string_view name) { return Ready().clipsByName.Get(name); }

engine::AnimationClip* AnimationClipsManager::FindClipByName(std::string_view name) { return Ready().clipsByName.Find(name); }

void AnimationClipsManager::InstallAssetResolver(engine::AssetResolvers& assets) {
  assets.Install<engine::AnimationClip>("animation clip", [](std::string_view name) { return FindClipByName(name); });
}

}  // namespace Orvane::Managers
