/*
 * Builds animator controllers from YAML descriptions in the content and generated stores and
 * serves them by name. Parsing resolves clip names through AnimationClipsManager, so the first
 * query here can also load the clips. Ready() guards the queries and repeats a stored load
 * failure.
 */
#include "framework/resources/AnimatorControllersManager.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/AnimationClipsManager.h"
#include "framework/resources/AssetRegistry.h"
#include "framework/resources/ContentStore.h"

namespace Orvane::Managers {
namespace {

struct State {
  std::vector<std::unique_ptr<engine::AnimatorController>> controllers;
  AssetRegistry<engine::AnimatorController> byName{"AnimatorController"};
  // Kept because initialisation runs only once: the first caller gets the exception from
  // Initialize(), later ones get it from Ready().
  std::exception_ptr failure;
};

State& TheState() {
  static State state;
  return state;
}

State& Ready() {
  AnimatorControllersManager::EnsureInitialized();
  State& state = TheState();
  if (state.failure) std::rethrow_exception(state.failure);
  return state;
}

}  // namespace

void AnimatorControllersManager::Initialize() {
  State& state = TheState();
  // Gives null for an unknown clip name. If the clip registry failed to load, the look-up throws
  // instead, and inside the try block below that becomes this manager's failure too.
  const engine::ClipLookup clips = [](std::string_view name) -> const engine::AnimationClip* {
    return AnimationClipsManager::FindClipByName(name);
  };
  try {
    for (const engine::ResourceStore* store : {&ContentStore::Get(), ContentStore::Generated()}) {
      if (store == nullptr) continue;
      for (const engine::ResourceEntry& entry : store->List(animatorsFolderName, engine::ResourceKind::Yaml())) {
        const std::string name = std::filesystem::path(entry.file).stem().string();
        state.controllers.push_back(std::make_unique<engine::AnimatorController>(
            engine::ParseAnimatorController(store->LoadText(entry), entry.file, name, clips)));
        // Indexes the object already owned by the vector, so the pointer outlives this loop. If
        // both stores hold "runner.yaml", the second Add throws and the whole load fails.
        state.byName.Add(name, *state.controllers.back());
      }
    }
  } catch (...) {
    state.failure = std::current_exception();
    throw;
  }
}

std::span<engine::AnimatorController* const> AnimatorControllersManager::GetControllers() { return Ready().byName.Items(); }

engine::AnimatorController& AnimatorControllersManager::GetControllerByName(std::string_view name) { return Ready().byName.Get(name); }

engine::AnimatorController* AnimatorControllersManager::FindControllerByName(std::string_view name) { return Ready().byName.Find(name); }

void AnimatorControllersManager::InstallAssetResolver(engine::AssetResolvers& assets) {
  assets.Install<engine::AnimatorController>("animator controller", [](std::string_view name) { return FindControllerByName(name); });
}

}  // namespace Orvane::Managers
