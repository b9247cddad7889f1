// Node: the accessors that look their argument up by name or path in the asset registries.
#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "framework/entities/Node.h"
#include "framework/resources/MaterialsManager.h"
#include "framework/resources/MeshesManager.h"
#include "framework/resources/SpritesManager.h"
#include "framework/resources/TextureCache.h"

namespace Orvane::Entities {

namespace {
// Textures named by path for SetTexture, decoded once each for the process.
TextureCache& EntityTextures() {
  static TextureCache textures;
  return textures;
}
}  // namespace

void Node::SetMaterial(std::string_view name) { SetMaterial(&Managers::MaterialsManager::GetMaterialByName(name)); }

void Node::SetMesh(std::string_view name) {
  engine::Mesh& mesh = Managers::MeshesManager::GetMeshesByName(name);
  const engine::GameObject& o = gameObject();
  if (auto* filter = o.GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(&mesh);
  if (auto* collider = o.GetComponent<engine::MeshCollider>()) collider->SetMesh(mesh.vertices(), mesh.indices());
}

void Node::SetSprite(std::string_view path) {
  // Sprites are registered under their file's stem, wherever they lie below "Sprites".
  const std::size_t slash = path.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  SetSprite(Managers::SpritesManager::FindSpriteByName(name));
}

void Node::SetTexture(std::string_view path) { SetTexture(&EntityTextures().Get(path)); }

}  // namespace Orvane::Entities
