#pragma once
// engine::MeshCollider — a triangle mesh, for static level geometry (or a kinematic body; a
// dynamic body refuses it). The collider keeps its own copy of the data.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class FieldVisitor;

class MeshCollider : public Collider {
 public:
  MeshCollider() : Collider(ColliderShape::Mesh) {}
  MeshCollider(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);

  /// Sets the triangles: `vertices` in the object's local space (offset by center()), `indices`
  /// three per triangle. std::invalid_argument, naming the object, when the index count is not
  /// a multiple of three or an index is out of range.
  void SetMesh(std::vector<Vector3> vertices, std::vector<std::uint32_t> indices);

  std::span<const Vector3> vertices() const { return vertices_; }
  std::span<const std::uint32_t> indices() const { return indices_; }
  std::size_t triangleCount() const { return indices_.size() / 3; }

  /// Template fields and their checks (PhysicsComponents.cpp).
  static void VisitFields(FieldVisitor& visitor, MeshCollider& collider);
  static void AfterLoad(MeshCollider& collider);

 private:
  std::vector<Vector3> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
