#pragma once
// Orvane::Managers::MeshesManager — every mesh of the content folder "Models", by name.
//
// At its initialisation it reads, in path order, every procedural mesh description of the folder
// and its subfolders ("Models/Primitives/Cube.yaml", see engine/render/MeshDescription.h) and
// every glTF model (".gltf", ".glb"), whose meshes all join the registry, and indexes them by
// mesh name; then the same folder of the generated content (the runner character,
// "Models/Character/Runner.glb", made by tools/chargen). A second mesh of a name already present stops the loading with
// std::invalid_argument "Mesh with name <b>" + name + "</b> already added to the dictionary";
// the registry is unusable afterwards. Meshes live for the process.

#include <span>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class AssetResolvers;
class GltfModel;
class Mesh;
}  // namespace engine

namespace Orvane::Managers {

class MeshesManager : public StaticInitialization<MeshesManager> {
 public:
  static constexpr std::string_view modelsFolderName = "Models";

  /// Every mesh, in load order.
  static std::span<engine::Mesh* const> GetMeshes();
  /// The mesh named `name`; std::out_of_range "Mesh with name <b>" + name + "</b> did not found"
  /// when there is none.
  static engine::Mesh& GetMeshesByName(std::string_view name);
  /// The mesh named `name`, or null.
  static engine::Mesh* FindMeshByName(std::string_view name);
  /// The glTF models read (their meshes are in GetMeshes), in load order.
  static std::span<const engine::GltfModel* const> GetModels();

  /// Lets templates name meshes (AssetRef<engine::Mesh>); the look-up loads the registry on its
  /// first use.
  static void InstallAssetResolver(engine::AssetResolvers& assets);

 private:
  friend StaticInitialization<MeshesManager>;
  static void Initialize();
};

}  // namespace Orvane::Managers
