#pragma once
// engine::SkinnedMeshRenderer — draws a mesh whose vertices follow bones of the scene.
//
// Each bone is a Transform; the mesh's bind poses say where each bone was when the mesh was
// bound. Skinning runs on the GPU from the bones' current world matrices, so moving the bone
// objects (animation, the soft-body controller) moves the mesh.

#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/render/Renderer.h"
#include "engine/resources/ObjectRef.h"

namespace engine {

class FieldVisitor;
class Mesh;
class Transform;

class SkinnedMeshRenderer final : public Renderer {
 public:
  /// The mesh (owned elsewhere; must outlive its use here), nullptr when none.
  Mesh* sharedMesh() const { return mesh_; }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
  /// One transform per bind pose of the mesh, in the same order; they must outlive their use.
  const std::vector<Transform*>& bones() const { return bones_; }
  void SetBones(std::vector<Transform*> bones);
  /// The bone at the root of the skeleton (informational; bounds come from every bone).
  Transform* rootBone() const { return rootBone_; }
  void SetRootBone(Transform* bone);

  /// The template fields (RenderComponents.cpp): the renderer's, then `mesh` (by name), `bones`
  /// (paths to the bone objects, in the mesh's bind pose order) and `rootBone` (a path).
  static void VisitFields(FieldVisitor& visitor, SkinnedMeshRenderer& renderer);
  /// Takes the bones from their object references (after a load or a copy).
  static void AfterLoad(SkinnedMeshRenderer& renderer);

  /// The mesh's bounds carried through every skinning matrix: a box around every vertex of the
  /// current pose.
  Bounds bounds() const override;
  void Collect(DrawCollector& collector) const override;

 private:
  // Fills `out` with bone-to-world times bind pose, one per bone; returns the count.
  // std::runtime_error naming the object when bones and bind poses disagree.
  std::size_t SkinMatrices(Matrix4x4* out) const;

  Mesh* mesh_ = nullptr;
  std::vector<Transform*> bones_;
  Transform* rootBone_ = nullptr;
  // The same bones as object references, which templates load and copies remap.
  std::vector<ObjectRef> boneObjects_;
  ObjectRef rootBoneObject_;
};

}  // namespace engine
