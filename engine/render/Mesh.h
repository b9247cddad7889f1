#pragma once
// engine::Mesh — vertex and index data of one model part, with sub-meshes and skin weights.
//
// Triangles are listed clockwise as seen from their front (the left-handed convention); each
// sub-mesh is a range of the index list drawn with its own material slot. A mesh kept by
// renderers must stay alive while they draw it. Every change bumps version() so that a device
// uploads it again.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/GpuResource.h"

namespace engine {

/// Up to four bones moving one vertex; weights sum to 1.
struct BoneWeight {
  std::array<std::uint8_t, 4> bones{0, 0, 0, 0};
  std::array<float, 4> weights{1.0f, 0.0f, 0.0f, 0.0f};
};

struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

class Mesh {
 public:
  /// The largest number of bones a skinned mesh may use.
  static constexpr int kMaxBones = 64;

  explicit Mesh(std::string name = "");

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color32>& colors() const { return colors_; }
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  /// Bind poses: for each bone, the world-to-bone matrix at the time of binding.
  const std::vector<Matrix4x4>& bindposes() const { return bindposes_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }

  /// Replaces the positions. Other attributes of a different length are dropped.
  void SetVertices(std::vector<Vector3> vertices);
  /// The same, copying into the storage the mesh already has: a mesh rebuilt every frame with
  /// the same sizes does not allocate.
  void SetVertices(std::span<const Vector3> vertices);
  void SetNormals(std::span<const Vector3> normals);
  /// Per-vertex attributes; each must have vertexCount() entries (std::invalid_argument
  /// naming the mesh otherwise) or be empty.
  void SetNormals(std::vector<Vector3> normals);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color32> colors);
  void SetBoneWeights(std::vector<BoneWeight> weights);
  /// At most kMaxBones; std::invalid_argument otherwise.
  void SetBindposes(std::vector<Matrix4x4> bindposes);
  /// Sets the triangles of one sub-mesh (0 .. subMeshCount(), the latter appends one).
  /// Indices must be below vertexCount() and a multiple of three in number.
  void SetTriangles(std::span<const std::uint32_t> triangles, int subMesh = 0);
  /// Removes every vertex, index and sub-mesh.
  void Clear();

  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// The bounds of the positions (called by SetVertices; call again after editing in place).
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }

  /// Meshes rebuilt every frame say so; the device then keeps them in streaming buffers.
  void MarkDynamic() { dynamic_ = true; }
  bool isDynamic() const { return dynamic_; }
  std::uint32_t version() const { return version_; }

  /// Checks that every attribute and bone index is consistent; std::invalid_argument naming the
  /// mesh and the problem otherwise. Devices call it before uploading.
  void Validate() const;

  mutable GpuResource gpu;

 private:
  void CheckLength(std::size_t n, const char* what) const;

  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color32> colors_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4x4> bindposes_;
  std::vector<std::uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  Bounds bounds_;
  bool dynamic_ = false;
  std::uint32_t version_ = 1;
};

}  // namespace engine
