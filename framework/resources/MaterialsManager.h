#pragma once
// Orvane::Managers::MaterialsManager — every material of the content folder "Materials", by name.
//
// At its initialisation (first use, or its turn at start-up) it reads every material description
// of the folder and its subfolders (engine/render/MaterialDescription.h), in path order, with the
// shaders of "Shaders", and indexes them by name (the file's stem). Textures are PNG resources
// named by path ("Textures/wood" is "Textures/wood.png"). A second material of a name already
// present stops the loading with std::invalid_argument "Material with name <b>" + name +
// "</b> already added to the dictionary"; the registry is unusable afterwards (every use throws
// that failure again). Materials live for the process.

#include <span>
#include <string_view>

#include "framework/kernel/StaticInitialization.h"

namespace engine {
class AssetResolvers;
class Material;
class ShaderLibrary;
}  // namespace engine

namespace Orvane::Managers {

class MaterialsManager : public StaticInitialization<MaterialsManager> {
 public:
  static constexpr std::string_view materialsFolderName = "Materials";

  /// Every material, in load order.
  static std::span<engine::Material* const> GetMaterials();
  /// The material named `name`; std::out_of_range "Material with name <b>" + name +
  /// "</b> did not found" when there is none.
  static engine::Material& GetMaterialByName(std::string_view name);
  /// The material named `name`, or null.
  static engine::Material* FindMaterialByName(std::string_view name);
  /// The shaders the materials were made with (the folder "Shaders"), loaded with the registry.
  static const engine::ShaderLibrary& GetShaders();

  /// Lets templates name materials (AssetRef<engine::Material>): the look-up loads the registry
  /// on its first use.
  static void InstallAssetResolver(engine::AssetResolvers& assets);

 private:
  friend StaticInitialization<MaterialsManager>;
  static void Initialize();
};

}  // namespace Orvane::Managers
