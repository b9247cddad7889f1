/*
 * Checks triangle data in full before moving it into the members, so a refused SetMesh leaves the
 * previous mesh in place.
 */
#include "engine/physics/MeshCollider.h"

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
namespace {

// Empty lists pass, as 0 % 3 is 0 and there is no index to test. With 4 vertices the valid indices
// are 0 to 3, so 4 is refused.
void Validate(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices,
              const std::string& where) {
  if (indices.size() % 3 != 0) {
    throw std::invalid_argument("MeshCollider" + where + ": " + std::to_string(indices.size()) +
                                " indices are not whole triangles");
  }
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] >= vertices.size()) {
      throw std::invalid_argument("MeshCollider" + where + ": index " + std::to_string(i) + " is " +
                                  std::to_string(indices[i]) + ", but there are only " +
                                  std::to_string(vertices.size()) + " vertices");
    }
  }
}

}  // namespace

MeshCollider::MeshCollider(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices)
    : Collider(ColliderShape::Mesh) {
  // Not on an object yet: the message cannot name one.
  Validate(vertices, indices, "");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices) {
  // The name is read even when the mesh is valid, so the collider must be on an object by now.
  Validate(vertices, indices, " of \"" + gameObject().name() + "\"");
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  GeometryChanged(true);
}

}  // namespace engine
