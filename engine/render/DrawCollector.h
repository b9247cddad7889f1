#pragma once
// engine::DrawCollector — what a renderer sees while the scene renderer collects the draws of
// one camera: the camera's view, culling, and the calls that add draws.
//
// Added draws are sorted and batched after collection: opaque ones by state and mesh (equal
// ones become one instanced draw), transparent ones back to front.

#include <cstdint>
#include <span>

#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Vector3.h"
#include "engine/render/Frustum.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class PropertySheet;
class Renderer;

/// The camera a pass draws for.
struct CameraView {
  const Camera* camera = nullptr;
  Vector3 position;
  Vector3 forward;
  Vector3 right;
  Vector3 up;
  bool orthographic = false;
  Matrix4x4 view;
  Matrix4x4 projection;
  Matrix4x4 viewProjection;
  Frustum frustum;
};

class DrawCollector {
 public:
  virtual ~DrawCollector() = default;

  virtual const CameraView& view() const = 0;
  /// Whether world-space `bounds` may be seen by the camera.
  bool IsVisible(const Bounds& bounds) const { return view().frustum.Intersects(bounds); }

  /// A sub-mesh of `mesh` drawn with `material` (and `overrides`, the renderer's property
  /// block, or null) at the affine world matrix `model`.
  virtual void AddMesh(const Renderer& renderer, const Mesh& mesh, int subMesh, const Material& material,
                       const PropertySheet* overrides, const Matrix4x4& model) = 0;
  /// A skinned sub-mesh whose vertices `bones` (skinning matrices, at most Mesh::kMaxBones)
  /// move into world space.
  virtual void AddSkinnedMesh(const Renderer& renderer, const Mesh& mesh, int subMesh, const Material& material,
                              const PropertySheet* overrides, std::span<const Matrix4x4> bones) = 0;
  /// Geometry built now, in world space: returns room for `vertexCount` vertices and
  /// `indexCount` indices (0-based within these vertices) that the caller fills in. Sorted
  /// with transparent draws by the distance of `sortPoint`. The spans stay valid until the
  /// next Add call.
  struct DynamicSpan {
    std::span<DynamicVertex> vertices;
    std::span<std::uint32_t> indices;
  };
  virtual DynamicSpan AddDynamic(const Renderer& renderer, const Material& material, const PropertySheet* overrides,
                                 std::uint32_t vertexCount, std::uint32_t indexCount, const Vector3& sortPoint) = 0;
};

}  // namespace engine
