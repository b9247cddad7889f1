#pragma once
// Orvane::Application::CameraGroundPlane — a flat mesh covering the part of the horizontal plane
// y = yLevel that a camera sees (the water surface), rebuilt every frame after all updates.
//
// The near edge runs between the bottom edges of the camera's view volume where they meet the
// plane. When the top-left far corner of the view lies above the plane, the far edge lies on the
// far clip rectangle (where its left and right edges meet the plane); otherwise the top edges of
// the view volume meet the plane and the mesh is the trapezoid the four side edges cut. Four more
// vertices lie `colliderThickness` below (a slab), all normals point up, and the vertices are in
// this object's space. A view edge parallel to the plane meets it nowhere: that frame the mesh
// keeps its last shape (the camera must keep its bottom edges pointing down).
//
// The mesh belongs to this component and is given to `targetMF`. Without `camera` the main game
// camera is covered. Rebuilding allocates nothing.

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/resources/ObjectRef.h"

namespace engine {
class Camera;
class FieldVisitor;
class MeshFilter;
}  // namespace engine

namespace Orvane::Application {

class CameraGroundPlane : public engine::Component {
 public:
  static constexpr std::array<std::uint32_t, 30> triangles = {0, 1, 3, 1, 2, 3, 3, 6, 7, 2, 6, 3, 0, 4, 1, 1, 4, 5,
                                                              2, 1, 6, 1, 6, 5, 1, 6, 5, 1, 2, 6};

  // Template fields, in order.
  engine::ComponentRef<engine::Camera> camera;     ///< the camera whose view is covered
  engine::ComponentRef<engine::MeshFilter> targetMF;  ///< receives the mesh
  float yLevel = 0.0f;                             ///< the plane's world height
  bool generateCollider = false;                   ///< kept for content; no effect
  float colliderThickness = 0.5f;                  ///< depth of the lower copy of the plane

  static void VisitFields(engine::FieldVisitor& v, CameraGroundPlane& p);

  /// Rebuilds the mesh for `view` now (the per-frame step, with the covered camera).
  void Rebuild(const engine::Camera& view);
  /// The covered camera: `camera`, else the main game camera; nullptr when there is none.
  engine::Camera* CoveredCamera() const;
  const engine::Mesh& mesh() const { return mesh_; }
  /// The eight vertices of the last rebuild, in this object's space.
  const std::array<engine::Vector3, 8>& vertices() const { return vertices_; }

 protected:
  void LateUpdate() override;
  /// Takes the mesh back from `targetMF`, which may outlive this component.
  void OnDestroy() override;

 private:
  engine::Mesh mesh_;
  std::array<engine::Vector3, 8> vertices_{};
  bool built_ = false;
};

}  // namespace Orvane::Application
