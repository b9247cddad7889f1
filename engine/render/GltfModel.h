#pragma once
// engine::GltfModel — a glTF 2.0 model (.gltf or .glb): meshes with skins, textures, the node
// hierarchy, and material colours; instantiated into a world as scene objects.
//
// The file's right-handed coordinates are mirrored into the engine's left-handed ones (z
// negated, triangle order reversed), so a model facing +Z in the file faces +Z here. Meshes,
// textures and materials belong to the model: it must outlive every object made from it.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

class GameObject;
class Material;
class Shader;
class Transform;
class World;

class GltfModel {
 public:
  struct Node {
    std::string name;
    int parent = -1;  ///< index into nodes(), -1 for a root
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int mesh = -1;  ///< index into meshes()
    int skin = -1;  ///< index into skins()
    std::vector<int> materials;  ///< glTF material per sub-mesh (-1: none)
  };
  struct Skin {
    std::string name;
    std::vector<int> joints;  ///< node indices, in bind pose order
    int skeleton = -1;        ///< the root joint's node, -1 when not given
  };
  struct MaterialInfo {
    std::string name;
    Color baseColor = Color::White();
    int baseColorTexture = -1;  ///< index into textures()
    bool transparent = false;   ///< alpha mode BLEND
    bool doubleSided = false;
  };

  /// Loads the file; std::runtime_error naming the file and the problem otherwise.
  static GltfModel Load(const std::filesystem::path& file);
  /// Loads a model held in memory; `name` names it in errors and its extension (".glb" or not)
  /// picks the binary or the text form. Such a model must embed its buffers and images: a
  /// reference to an outside file is refused.
  static GltfModel LoadFromMemory(std::span<const std::uint8_t> bytes, const std::filesystem::path& name);

  GltfModel(GltfModel&&) noexcept;
  GltfModel& operator=(GltfModel&&) noexcept;
  ~GltfModel();

  const std::string& name() const { return name_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<Skin>& skins() const { return skins_; }
  const std::vector<std::unique_ptr<Mesh>>& meshes() const { return meshes_; }
  const std::vector<std::unique_ptr<Texture2D>>& textures() const { return textures_; }
  const std::vector<MaterialInfo>& materials() const { return materials_; }

  /// One material of `shader` per glTF material, with "_BaseColor", "_BaseMap" and the blend
  /// mode set from the file.
  std::vector<std::unique_ptr<Material>> CreateMaterials(const Shader& shader) const;
  /// Creates every node as a scene object under `parent` (a root object named after the model
  /// holds them), with mesh renderers, and skinned mesh renderers bound to the joint objects.
  /// `materials[i]` draws glTF material i; `fallback` draws the rest. Returns the root.
  GameObject& Instantiate(World& world, const std::vector<Material*>& materials, Material* fallback,
                          Transform* parent = nullptr) const;

 private:
  GltfModel() = default;
  static GltfModel Read(const std::filesystem::path& file, const std::span<const std::uint8_t>* memory);

  std::string name_;
  std::vector<Node> nodes_;
  std::vector<Skin> skins_;
  std::vector<std::unique_ptr<Mesh>> meshes_;
  std::vector<std::unique_ptr<Texture2D>> textures_;
  std::vector<MaterialInfo> materials_;
};

}  // namespace engine
