/*
 * Looks up the mesh through the object's MeshFilter on each call and, if its world bounds are
 * visible, submits one draw per sub-mesh that has a material.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::mesh() const {
  const MeshFilter* filter = gameObject().GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  // Without a mesh the bounds shrink to a point at the object's position.
  if (m == nullptr) return Bounds(transform().position(), Vector3::Zero());
  return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

void MeshRenderer::Collect(DrawCollector& collector) const {
  const Mesh* m = mesh();
  if (m == nullptr || m->subMeshCount() == 0 || sharedMaterials().empty()) return;
  const Matrix4x4 model = transform().localToWorldMatrix();
  if (!collector.IsVisible(TransformBounds(m->bounds(), model))) return;
  for (int s = 0; s < m->subMeshCount(); ++s) {
    const Material* material = MaterialAt(s);
    // An empty slot skips only its own sub-mesh; the others keep their slot numbers.
    if (material == nullptr) continue;
    collector.AddMesh(*this, *m, s, *material, Overrides(s), model);
  }
}

}  // namespace engine
