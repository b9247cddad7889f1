/*
 * Cuts a camera's view volume with a horizontal plane and shows the cut as a mesh. After each
 * frame's updates the view's corners are computed in camera space, moved to world space, joined
 * into edges that are intersected with the plane, and the hits are converted to this object's
 * space. Normals and triangles are uploaded once; later rebuilds replace only the vertex
 * positions.
 */
#include "game/presentation/entities/CameraGroundPlane.h"

#include <cmath>
#include <optional>

#include "engine/core/Mathf.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/resources/Fields.h"
#include "framework/entities/Camera.h"
#include "framework/scenes/CameraManager.h"

namespace Orvane::Application {
namespace {

using engine::Vector3;

// Where the line through a and b meets the plane y = level; none when it runs parallel to it.
std::optional<Vector3> MeetPlane(const Vector3& a, const Vector3& b, float level) {
  // Solves for the signed distance along the unit direction u. With a = (0, 10, 0), b = (0, 6, 3)
  // and level 0, u is (0, 0.8, -0.6), the distance is -10 / 0.8 = -12.5 and the hit is (0, 0,
  // 7.5). That lies beyond b: this is the whole line, not just the segment.
  const Vector3 u = (a - b).Normalized();
  if (std::fabs(u.y) < 1e-6f) return std::nullopt;
  return a + u * ((level - a.y) / u.y);
}

}  // namespace

void CameraGroundPlane::VisitFields(engine::FieldVisitor& v, CameraGroundPlane& p) {
  v.Field("camera", p.camera);
  v.Field("targetMF", p.targetMF);
  v.Field("yLevel", p.yLevel);
  v.Field("generateCollider", p.generateCollider);
  v.Field("colliderThickness", p.colliderThickness);
}

engine::Camera* CameraGroundPlane::CoveredCamera() const {
  if (camera) return camera.get();
  Entities::Camera* main = Orvane::Managers::CameraManager::GetCamera();
  return main != nullptr ? main->GetCamera() : nullptr;
}

void CameraGroundPlane::LateUpdate() {
  if (const engine::Camera* view = CoveredCamera()) Rebuild(*view);
}

void CameraGroundPlane::OnDestroy() {
  // The mesh is a member and dies with this component, so the filter must not keep pointing at it.
  // A filter that has since been given another mesh is left alone.
  if (targetMF && targetMF->sharedMesh() == &mesh_) targetMF->SetSharedMesh(nullptr);
}

void CameraGroundPlane::Rebuild(const engine::Camera& view) {
  // The view's corners in camera space at the near and far clip distances: bottom-left,
  // top-left, top-right, bottom-right.
  const float aspect = view.aspect();
  const auto corners = [&](float distance, Vector3 (&out)[4]) {
    // In perspective the height grows with distance: a 60 degree field of view at distance 10
    // gives 10 * tan(30°), about 5.77. An orthographic view has the same height at both clip
    // distances.
    const float halfHeight = view.orthographic() ? view.orthographicSize()
                                                 : distance * std::tan(view.fieldOfView() * 0.5f * engine::Mathf::Deg2Rad);
    const float halfWidth = halfHeight * aspect;
    out[0] = {-halfWidth, -halfHeight, distance};
    out[1] = {-halfWidth, halfHeight, distance};
    out[2] = {halfWidth, halfHeight, distance};
    out[3] = {halfWidth, -halfHeight, distance};
  };
  Vector3 n[4], f[4];
  corners(view.nearClipPlane(), n);
  corners(view.farClipPlane(), f);
  const engine::Matrix4x4 toWorld = view.cameraToWorldMatrix();
  for (int i = 0; i < 4; ++i) {
    n[i] = toWorld.MultiplyPoint3x4(n[i]);
    f[i] = toWorld.MultiplyPoint3x4(f[i]);
  }

  // With the far top above the plane, the top edges may not reach it within the view, so the far
  // side edges are cut instead, from top corner to bottom corner. The top-left corner decides for
  // both sides.
  const bool farAbove = f[1].y > yLevel;
  const std::optional<Vector3> v0 = MeetPlane(n[0], f[0], yLevel);
  const std::optional<Vector3> v3 = MeetPlane(n[3], f[3], yLevel);
  const std::optional<Vector3> v1 = farAbove ? MeetPlane(f[1], f[0], yLevel) : MeetPlane(n[1], f[1], yLevel);
  const std::optional<Vector3> v2 = farAbove ? MeetPlane(f[2], f[3], yLevel) : MeetPlane(n[2], f[2], yLevel);
  if (!v0 || !v1 || !v2 || !v3) return;  // an edge parallel to the plane: keep the last shape

  const engine::Matrix4x4 toLocal = transform().worldToLocalMatrix();
  const Vector3 world[4] = {*v0, *v1, *v2, *v3};
  for (int i = 0; i < 4; ++i) {
    vertices_[static_cast<std::size_t>(i)] = toLocal.MultiplyPoint3x4(world[i]);
    // The thickness is subtracted in world space, before the conversion, so the slab hangs
    // straight down in world units even if this object is rotated or scaled. Vertex i + 4 lies
    // under vertex i, the pairing the triangle indices rely on.
    vertices_[static_cast<std::size_t>(i + 4)] = toLocal.MultiplyPoint3x4(world[i] - Vector3(0.0f, colliderThickness, 0.0f));
  }
  mesh_.SetVertices(std::span<const Vector3>(vertices_));
  if (!built_) {
    built_ = true;
    mesh_.SetName("CameraGroundPlane");
    mesh_.MarkDynamic();
    const std::array<Vector3, 8> up{Vector3::Up(), Vector3::Up(), Vector3::Up(), Vector3::Up(),
                                    Vector3::Up(), Vector3::Up(), Vector3::Up(), Vector3::Up()};
    mesh_.SetNormals(std::span<const Vector3>(up));
    mesh_.SetTriangles(triangles);
  }
  // Reached only after a successful build, so the filter is not handed a mesh without vertices.
  if (targetMF && targetMF->sharedMesh() != &mesh_) targetMF->SetSharedMesh(&mesh_);
}

}  // namespace Orvane::Application
