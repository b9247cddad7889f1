/*
 * Gathers meshes from description files and glTF models, in the models folder of both content
 * roots, into one index by name. Described meshes are owned one by one, while a model owns its
 * meshes and the index only points at them. The accessors pass through Ready, which triggers the
 * load and rethrows a stored failure, so a partly filled index is not handed out.
 */
#include "framework/resources/MeshesManager.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GltfModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDescription.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/AssetRegistry.h"
#include "framework/resources/ContentStore.h"

namespace Orvane::Managers {
namespace {

// The vectors own their items through pointers, so growing them moves only the pointers, and the
// addresses held by the index and modelViews stay valid.
struct State {
  std::vector<std::unique_ptr<engine::Mesh>> described;
  std::vector<std::unique_ptr<engine::GltfModel>> models;
  // Plain pointers in the same order as models: GetModels returns a span of these, which cannot be
  // formed over a vector of unique_ptr.
  std::vector<const engine::GltfModel*> modelViews;
  AssetRegistry<engine::Mesh> meshesByName{"Mesh"};
  std::exception_ptr failure;
};

State& TheState() {
  static State state;
  return state;
}

State& Ready() {
  MeshesManager::EnsureInitialized();
  State& state = TheState();
  if (state.failure) std::rethrow_exception(state.failure);
  return state;
}

// Every model file of the folder, in path order whatever its format.
std::vector<engine::ResourceEntry> ModelFiles(const engine::ResourceStore& store) {
  static const engine::ResourceKind kind{"model", {".yaml", ".yml", ".gltf", ".glb"}};
  return store.List(MeshesManager::modelsFolderName, kind);
}

// What ModelFiles lists beyond these two endings is .gltf or .glb and goes to the glTF loader.
bool IsDescription(const engine::ResourceEntry& entry) {
  return entry.file.ends_with(".yaml") || entry.file.ends_with(".yml");
}

}  // namespace

void MeshesManager::Initialize() {
  State& state = TheState();
  try {
    // The content folder first, then what the build generated (the runner character).
    for (const engine::ResourceStore* store : {&ContentStore::Get(), ContentStore::Generated()}) {
      if (store == nullptr) continue;
      for (const engine::ResourceEntry& entry : ModelFiles(*store)) {
        if (IsDescription(entry)) {
          state.described.push_back(
              std::make_unique<engine::Mesh>(engine::MeshDescription::Parse(store->LoadText(entry), entry.file)));
          engine::Mesh& mesh = *state.described.back();
          state.meshesByName.Add(mesh.name(), mesh);
          continue;
        }
        state.models.push_back(std::make_unique<engine::GltfModel>(engine::GltfModel::Load(store->FullPath(entry))));
        const engine::GltfModel& model = *state.models.back();
        state.modelViews.push_back(&model);
        // One model may bring in several meshes, and their names share the index with the
        // described meshes and those of the other root.
        for (const auto& mesh : model.meshes()) state.meshesByName.Add(mesh->name(), *mesh);
      }
    }
  } catch (...) {
    // Stored before the rethrow, so that Ready can repeat the same error on later calls.
    state.failure = std::current_exception();
    throw;
  }
}

std::span<engine::Mesh* const> MeshesManager::GetMeshes() { return Ready().meshesByName.Items(); }

engine::Mesh& MeshesManager::GetMeshesByName(std::string_view name) { return Ready().meshesByName.Get(name); }

engine::Mesh* MeshesManager::FindMeshByName(std::string_view name) { return Ready().meshesByName.Find(name); }

std::span<const engine::GltfModel* const> MeshesManager::GetModels() { return Ready().modelViews; }

void MeshesManager::InstallAssetResolver(engine::AssetResolvers& assets) {
  assets.Install<engine::Mesh>("mesh", [](std::string_view name) { return FindMeshByName(name); });
}

}  // namespace Orvane::Managers
