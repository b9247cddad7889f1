#include "framework/resources/Templates.h"

#include <algorithm>
#include <memory>

#include "engine/core/World.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/TemplateLibrary.h"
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
  std::unique_ptr<engine::TemplateLibrary> library;
};

State& TheState() {
  static State state;
  return state;
}

}  // namespace

void Templates::AddComponentTypes(ComponentTypes add) {
  State& state = TheState();
  if (std::find(state.added.begin(), state.added.end(), add) != state.added.end()) return;
  add(*state.components);
  state.added.push_back(add);
}

engine::ComponentRegistry& Templates::Components() { return *TheState().components; }

engine::AssetResolvers& Templates::Assets() {
  State& state = TheState();
  if (!state.assets) {
    state.assets = std::make_unique<engine::AssetResolvers>();
    Managers::MaterialsManager::InstallAssetResolver(*state.assets);
    Managers::MeshesManager::InstallAssetResolver(*state.assets);
    Managers::SpritesManager::InstallAssetResolver(*state.assets);
  }
  return *state.assets;
}

engine::TemplateLibrary& Templates::Library() {
  State& state = TheState();
  if (!state.library) {
    state.library = std::make_unique<engine::TemplateLibrary>(*state.components, &ContentStore::Get(), &Assets());
  }
  return *state.library;
}

std::vector<const engine::Template*> Templates::LoadAll(std::string_view folder) { return Library().LoadAll(folder); }

const engine::Template& Templates::Load(std::string_view path) { return Library().Load(path); }

engine::GameObject& Templates::Instantiate(const engine::GameObject& original, engine::Transform* parent) {
  return engine::Instantiate(original, *TheState().components, engine::World::Active(), parent);
}

void Templates::Reset() {
  State& state = TheState();
  // The library's prototypes hold the registry's types: it goes first.
  state.library.reset();
  state.assets.reset();
  state.components = std::make_unique<engine::ComponentRegistry>();
  state.added.clear();
}

}  // namespace Orvane
