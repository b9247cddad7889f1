/*
 * Loads the shaders and the material descriptions once, then answers look-ups from an index by
 * name. The accessors go through Ready, which runs the initialisation if needed and rethrows a
 * stored failure. Initialize works on TheState directly, since it is the step that Ready relies
 * on.
 */
#include "framework/resources/MaterialsManager.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MaterialDescription.h"
#include "engine/render/Shader.h"
#include "engine/resources/AssetRef.h"
#include "engine/resources/ResourceStore.h"
#include "framework/resources/AssetRegistry.h"
#include "framework/resources/ContentStore.h"
#include "framework/resources/TextureCache.h"

namespace Orvane::Managers {
namespace {

constexpr std::string_view shadersFolderName = "Shaders";

// Members are destroyed in reverse order, so the index goes before the materials it points to, and
// the materials before the textures and shaders they were made with.
struct State {
  engine::ShaderLibrary shaders;
  TextureCache textures;
  std::vector<std::unique_ptr<engine::Material>> materials;
  AssetRegistry<engine::Material> materialsByName{"Material"};
  std::exception_ptr failure;  // why the loading stopped; the registry is unusable then
};

State& TheState() {
  static State state;
  return state;
}

State& Ready() {
  MaterialsManager::EnsureInitialized();
  State& state = TheState();
  if (state.failure) std::rethrow_exception(state.failure);
  return state;
}

}  // namespace

void MaterialsManager::Initialize() {
  State& state = TheState();
  const engine::ResourceStore& store = ContentStore::Get();
  const std::vector<engine::TextResource> files = store.LoadAll(materialsFolderName, engine::ResourceKind::Yaml());
  // Without a single description the shaders are not loaded either, and GetShaders returns the
  // default-constructed library.
  if (files.empty()) return;
  try {
    // Must be in place before the loop, because each description is parsed against this library.
    state.shaders = engine::ShaderLibrary(store.root() / shadersFolderName);
    for (const engine::TextResource& file : files) {
      state.materials.push_back(engine::MaterialDescription::Parse(
          file.text, file.file, state.shaders, [&state](const std::string& path) -> const engine::Texture* {
            // Get is reached only for a path that exists; for others the callback answers null.
            return TextureCache::Exists(path) ? &state.textures.Get(path) : nullptr;
          }));
      engine::Material& material = *state.materials.back();
      state.materialsByName.Add(material.name(), material);
    }
  } catch (...) {
    // Kept so that later uses fail with the same error instead of seeing a half-filled index.
    state.failure = std::current_exception();
    throw;
  }
}

std::span<engine::Material* const> MaterialsManager::GetMaterials() { return Ready().materialsByName.Items(); }

engine::Material& MaterialsManager::GetMaterialByName(std::string_view name) {
  return Ready().materialsByName.Get(name);
}

engine::Material* MaterialsManager::FindMaterialByName(std::string_view name) {
  return Ready().materialsByName.Find(name);
}

const engine::ShaderLibrary& MaterialsManager::GetShaders() { return Ready().shaders; }

void MaterialsManager::InstallAssetResolver(engine::AssetResolvers& assets) {
  assets.Install<engine::Material>("material", [](std::string_view name) { return FindMaterialByName(name); });
}

}  // namespace Orvane::Managers
