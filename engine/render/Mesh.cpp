/*
 * Holds per-vertex streams and one index list that sub-meshes divide into consecutive ranges.
 * Vertices come first, because the other per-vertex setters check their length against them and
 * SetTriangles checks its indices against them. Setting vertices again drops streams of another
 * length but keeps the indices, so Validate can recheck the whole mesh afterwards. Setters raise
 * version_, by which a changed mesh can be told from an earlier state.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Mesh::Mesh(std::string name) : name_(std::move(name)) {}

// Zero entries pass for any vertex count: an empty stream means the mesh does not have that
// attribute.
void Mesh::CheckLength(std::size_t n, const char* what) const {
  if (n != 0 && n != vertices_.size()) {
    throw std::invalid_argument("Mesh \"" + name_ + "\": " + std::to_string(n) + " " + what + " for " +
                                std::to_string(vertices_.size()) + " vertices");
  }
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  // Streams of matching length survive, so moving the vertices of an animated mesh keeps its
  // texture coordinates and weights. Normals are kept as they were, not recomputed.
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
  RecalculateBounds();
  // RecalculateBounds raises the version too, but not for an empty mesh, so this increment is
  // needed to record that change.
  ++version_;
}

void Mesh::SetVertices(std::span<const Vector3> vertices) {
  // Copies into the existing storage, so repeated updates of the same size need no new allocation.
  vertices_.assign(vertices.begin(), vertices.end());
  if (normals_.size() != vertices_.size()) normals_.clear();
  if (uv_.size() != vertices_.size()) uv_.clear();
  if (colors_.size() != vertices_.size()) colors_.clear();
  if (boneWeights_.size() != vertices_.size()) boneWeights_.clear();
  RecalculateBounds();
  ++version_;
}

void Mesh::SetNormals(std::span<const Vector3> normals) {
  CheckLength(normals.size(), "normals");
  normals_.assign(normals.begin(), normals.end());
  ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  CheckLength(normals.size(), "normals");
  normals_ = std::move(normals);
  ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
  CheckLength(uv.size(), "texture coordinates");
  uv_ = std::move(uv);
  ++version_;
}

void Mesh::SetColors(std::vector<Color32> colors) {
  CheckLength(colors.size(), "colours");
  colors_ = std::move(colors);
  ++version_;
}

void Mesh::SetBoneWeights(std::vector<BoneWeight> weights) {
  CheckLength(weights.size(), "bone weights");
  boneWeights_ = std::move(weights);
  ++version_;
}

void Mesh::SetBindposes(std::vector<Matrix4x4> bindposes) {
  if (bindposes.size() > static_cast<std::size_t>(kMaxBones)) {
    throw std::invalid_argument("Mesh \"" + name_ + "\" has " + std::to_string(bindposes.size()) +
                                " bones; at most " + std::to_string(kMaxBones) + " are supported");
  }
  bindposes_ = std::move(bindposes);
  ++version_;
}

void Mesh::SetTriangles(std::span<const std::uint32_t> triangles, int subMesh) {
  // A sub-mesh index equal to the count is allowed and appends: with two sub-meshes, 0 to 2 are
  // accepted and 3 throws.
  if (subMesh < 0 || subMesh > subMeshCount()) {
    throw std::out_of_range("Mesh \"" + name_ + "\" has no sub-mesh " + std::to_string(subMesh));
  }
  if (triangles.size() % 3 != 0) {
    throw std::invalid_argument("Mesh \"" + name_ + "\": " + std::to_string(triangles.size()) +
                                " indices are not whole triangles");
  }
  // These checks finish before anything is modified, so rejected triangles leave the mesh as it
  // was.
  for (std::uint32_t i : triangles) {
    if (i >= vertices_.size()) {
      throw std::invalid_argument("Mesh \"" + name_ + "\": index " + std::to_string(i) + " is beyond its " +
                                  std::to_string(vertices_.size()) + " vertices");
    }
  }
  if (subMesh == 0 && subMeshCount() <= 1) {
    // The usual single sub-mesh, replaced in place (no allocation once the size is reached).
    indices_.assign(triangles.begin(), triangles.end());
    subMeshes_.resize(1);
    subMeshes_[0] = {0, static_cast<std::uint32_t>(indices_.size())};
    ++version_;
    return;
  }
  // Rebuild the index list with this sub-mesh's range replaced.
  std::vector<std::uint32_t> rebuilt;
  std::vector<SubMesh> ranges;
  // An upper bound, since indices_ still includes the range being replaced.
  rebuilt.reserve(indices_.size() + triangles.size());
  const int count = std::max(subMeshCount(), subMesh + 1);
  for (int s = 0; s < count; ++s) {
    SubMesh range{static_cast<std::uint32_t>(rebuilt.size()), 0};
    if (s == subMesh) {
      rebuilt.insert(rebuilt.end(), triangles.begin(), triangles.end());
    } else {
      // Only the sub-mesh being set can lie past the old count, so s is a valid old index here.
      const SubMesh& old = subMeshes_[static_cast<std::size_t>(s)];
      rebuilt.insert(rebuilt.end(), indices_.begin() + old.firstIndex, indices_.begin() + old.firstIndex + old.indexCount);
    }
    // Later ranges shift with the new length: with ranges of 6 and 3 indices, giving sub-mesh 0
    // three indices yields {0, 3} and {3, 3}.
    range.indexCount = static_cast<std::uint32_t>(rebuilt.size()) - range.firstIndex;
    ranges.push_back(range);
  }
  indices_ = std::move(rebuilt);
  subMeshes_ = std::move(ranges);
  ++version_;
}

// Bindposes and the name are kept.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  boneWeights_.clear();
  indices_.clear();
  subMeshes_.clear();
  bounds_ = Bounds();
  ++version_;
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size());
  // Walks the whole index list regardless of sub-meshes, so a vertex shared by two sub-meshes gets
  // one normal smoothed over both.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const Vector3& a = vertices_[indices_[i]];
    const Vector3& b = vertices_[indices_[i + 1]];
    const Vector3& c = vertices_[indices_[i + 2]];
    // Clockwise front faces: (b - a) x (c - a) points out of the front in a left-handed world.
    const Vector3 face = Vector3::Cross(b - a, c - a);
    // face is not normalised: its length is twice the triangle's area, so larger triangles weigh
    // more. Right-angled legs of 1 add length 1, legs of 2 add length 4.
    n[indices_[i]] += face;
    n[indices_[i + 1]] += face;
    n[indices_[i + 2]] += face;
  }
  for (Vector3& v : n) v = v.Normalized();
  normals_ = std::move(n);
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  bounds_.SetMinMax(lo, hi);
  ++version_;
}

void Mesh::Validate() const {
  CheckLength(normals_.size(), "normals");
  CheckLength(uv_.size(), "texture coordinates");
  CheckLength(colors_.size(), "colours");
  CheckLength(boneWeights_.size(), "bone weights");
  // SetTriangles checked these against the vertices of that moment; a shorter vertex list set
  // later can leave indices out of range.
  for (std::uint32_t i : indices_) {
    if (i >= vertices_.size()) {
      throw std::invalid_argument("Mesh \"" + name_ + "\": index " + std::to_string(i) + " is beyond its " +
                                  std::to_string(vertices_.size()) + " vertices");
    }
  }
  for (const BoneWeight& w : boneWeights_) {
    for (std::uint8_t b : w.bones) {
      // Every bone slot is checked, whatever its weight, and against the fixed kMaxBones rather
      // than the number of bindposes.
      if (b >= kMaxBones) {
        throw std::invalid_argument("Mesh \"" + name_ + "\": bone index " + std::to_string(b) + " is beyond " +
                                    std::to_string(kMaxBones));
      }
    }
  }
}

}  // namespace engine
