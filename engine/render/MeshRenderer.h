#pragma once
// engine::MeshRenderer — draws the mesh of the object's MeshFilter with its materials, one
// material per sub-mesh, at the object's transform.

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer final : public Renderer {
 public:
  /// The mesh of the MeshFilter on the same object, nullptr when there is none.
  const Mesh* mesh() const;
  Bounds bounds() const override;
  void Collect(DrawCollector& collector) const override;
};

}  // namespace engine
