/*
 * Builds one skinning matrix per bone from the bones' current world transforms, then uses the same
 * matrices for the mesh's world box and for its draws. Bones are held twice: as raw pointers, read
 * on each use, and as object references, from which AfterLoad rebuilds the pointers; the setters
 * therefore write both. A bone's index ties it to the bind pose of the same index, so a missing
 * bone keeps its place as null. SkinMatrices is where the counts and the missing bones are finally
 * checked, and it throws rather than skin with a partial set.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <array>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Mesh.h"

namespace engine {

void SkinnedMeshRenderer::SetBones(std::vector<Transform*> bones) {
  bones_ = std::move(bones);
  boneObjects_.clear();
  for (Transform* bone : bones_) boneObjects_.emplace_back(bone != nullptr ? &bone->gameObject() : nullptr);
}

void SkinnedMeshRenderer::SetRootBone(Transform* bone) {
  rootBone_ = bone;
  rootBoneObject_ = ObjectRef(bone != nullptr ? &bone->gameObject() : nullptr);
}

void SkinnedMeshRenderer::AfterLoad(SkinnedMeshRenderer& r) {
  r.bones_.clear();
  for (const ObjectRef& o : r.boneObjects_) r.bones_.push_back(o.get() != nullptr ? &o.get()->transform() : nullptr);
  r.rootBone_ = r.rootBoneObject_.get() != nullptr ? &r.rootBoneObject_.get()->transform() : nullptr;
  // No mesh, or an empty bone list, passes here. SkinMatrices compares the counts again on use,
  // since SetBones and SetSharedMesh do not.
  if (r.mesh_ != nullptr && !r.bones_.empty() && r.bones_.size() != r.mesh_->bindposes().size()) {
    throw std::invalid_argument("the mesh \"" + r.mesh_->name() + "\" has " + std::to_string(r.mesh_->bindposes().size()) +
                                " bind poses, and " + std::to_string(r.bones_.size()) + " bones are listed");
  }
}

// Needs a mesh, which both callers test first, and room in `out` for one matrix per bone.
std::size_t SkinnedMeshRenderer::SkinMatrices(Matrix4x4* out) const {
  const auto& bindposes = mesh_->bindposes();
  if (bones_.size() != bindposes.size()) {
    throw std::runtime_error("Skinned mesh renderer on " + gameObject().name() + " has " +
                             std::to_string(bones_.size()) + " bones for the " + std::to_string(bindposes.size()) +
                             " bind poses of mesh \"" + mesh_->name() + "\"");
  }
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    if (bones_[i] == nullptr) {
      throw std::runtime_error("Skinned mesh renderer on " + gameObject().name() + ": bone " + std::to_string(i) +
                               " is missing");
    }
    // The bind pose acts first and takes a vertex into the bone's space. A bone bound at x = 2 and
    // now at x = 5 takes a vertex from x = 3 to 1, then to 6.
    out[i] = bones_[i]->localToWorldMatrix() * bindposes[i];
  }
  return bones_.size();
}

Bounds SkinnedMeshRenderer::bounds() const {
  if (mesh_ == nullptr) return Bounds(transform().position(), Vector3::Zero());
  std::array<Matrix4x4, Mesh::kMaxBones> skin;
  const std::size_t n = SkinMatrices(skin.data());
  if (n == 0) return TransformBounds(mesh_->bounds(), transform().localToWorldMatrix());
  Bounds b = TransformBounds(mesh_->bounds(), skin[0]);
  // A vertex blended between bones, with weights that sum to one, lies between its positions under
  // each of them, so the union of the boxes holds it.
  for (std::size_t i = 1; i < n; ++i) b.Encapsulate(TransformBounds(mesh_->bounds(), skin[i]));
  return b;
}

void SkinnedMeshRenderer::Collect(DrawCollector& collector) const {
  if (mesh_ == nullptr || mesh_->subMeshCount() == 0 || sharedMaterials().empty()) return;
  std::array<Matrix4x4, Mesh::kMaxBones> skin;
  const std::size_t n = SkinMatrices(skin.data());
  // Reached only when the mesh has no bind poses either; otherwise the counts differ and
  // SkinMatrices has thrown.
  if (n == 0) {
    // A skinned mesh without bones draws rigidly with its object.
    const Matrix4x4 model = transform().localToWorldMatrix();
    if (!collector.IsVisible(TransformBounds(mesh_->bounds(), model))) return;
    for (int s = 0; s < mesh_->subMeshCount(); ++s) {
      if (const Material* m = MaterialAt(s)) collector.AddMesh(*this, *mesh_, s, *m, Overrides(s), model);
    }
    return;
  }
  // Repeats the work of bounds() so that the matrices computed above serve both the visibility
  // test and the draws.
  Bounds b = TransformBounds(mesh_->bounds(), skin[0]);
  for (std::size_t i = 1; i < n; ++i) b.Encapsulate(TransformBounds(mesh_->bounds(), skin[i]));
  if (!collector.IsVisible(b)) return;
  for (int s = 0; s < mesh_->subMeshCount(); ++s) {
    if (const Material* m = MaterialAt(s)) {
      collector.AddSkinnedMesh(*this, *mesh_, s, *m, Overrides(s), std::span<const Matrix4x4>(skin.data(), n));
    }
  }
}

}  // namespace engine
