/*
 * Creates and keeps what is needed to build game objects from templates: the component registry,
 * the asset resolvers and the template library. The resolvers and the library are made on first
 * use, and the library is given the registry and the resolvers. Reset takes them down in the
 * opposite order and starts again with an empty registry.
 */
#include "framework/resources/Templates.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/TemplateLibrary.h"
#include "framework/resources/AnimationClipsManager.h"
#include "framework/resources/AnimatorControllersManager.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/MaterialsManager.h"
#include "framework/resources/MeshesManager.h"
#include "framework/resources/SpritesManager.h"

namespace Orvane {
namespace {

struct State {
  std::unique_ptr<engine::ComponentRegistry> components = std::make_unique<engine::ComponentRegistry>();
  std::vector<Templates::ComponentTypes> added;
  std::unique_ptr<engine::AssetResolvers> assets;
  // Declared after the registry and the resolvers, so it is also destroyed before them when the
  // state goes away.
  std::unique_ptr<engine::TemplateLibrary> library;
  // Folder listings, read once: the content does not change while the application runs, and
  // listing checks every file against the store's root (the bulk of a scene assembly's cost).
  std::map<std::string, std::vector<const engine::Template*>, std::less<>> folders;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

// A function already run on this registry is skipped. It is recorded only after it returns, so one
// that throws can be tried again.
void Templates::AddComponentTypes(ComponentTypes add) {
  State& state = TheState();
  if (std::find(state.added.begin(), state.added.end(), add) != state.added.end()) return;
  add(*state.components);
  state.added.push_back(add);
}

engine::ComponentRegistry& Templates::Components() { return *TheState().components; }

// Needs neither the registry nor the library, so SettingsManager can use the resolvers while it
// loads tuning assets.
engine::AssetResolvers& Templates::Assets() {
  State& state = TheState();
  if (!state.assets) {
    state.assets = std::make_unique<engine::AssetResolvers>();
    Managers::MaterialsManager::InstallAssetResolver(*state.assets);
    Managers::MeshesManager::InstallAssetResolver(*state.assets);
    Managers::SpritesManager::InstallAssetResolver(*state.assets);
    Managers::AnimationClipsManager::InstallAssetResolver(*state.assets);
    Managers::AnimatorControllersManager::InstallAssetResolver(*state.assets);
  }
  return *state.assets;
}

engine::TemplateLibrary& Templates::Library() {
  State& state = TheState();
  if (!state.library) {
    state.library = std::make_unique<engine::TemplateLibrary>(*state.components, &ContentStore::Get(), &Assets());
    state.library->AddFallbackStore(ContentStore::Generated());
  }
  return *state.library;
}

// Returns a copy of the cached list, though the templates it points to are shared. An empty result
// is cached too; a listing that throws is not.
std::vector<const engine::Template*> Templates::LoadAll(std::string_view folder) {
  State& state = TheState();
  if (const auto found = state.folders.find(folder); found != state.folders.end()) return found->second;
  std::vector<const engine::Template*> all = Library().LoadAll(folder);
  state.folders.emplace(std::string(folder), all);
  return all;
}

const engine::Template& Templates::Load(std::string_view path) { return Library().Load(path); }

engine::GameObject& Templates::Instantiate(const engine::GameObject& original, engine::Transform* parent) {
  return engine::Instantiate(original, *TheState().components, engine::World::Active(), parent);
}

// Pointers and references obtained earlier from Components, Assets or Library must not be used
// after this call.
void Templates::Reset() {
  State& state = TheState();
  // The library's prototypes hold the registry's types: it goes first.
  state.folders.clear();
  state.library.reset();
  state.assets.reset();
  state.components = std::make_unique<engine::ComponentRegistry>();
  // Without this, AddComponentTypes would skip the functions it ran before and the new registry
  // would stay without their types.
  state.added.clear();
}

}  // namespace Orvane
