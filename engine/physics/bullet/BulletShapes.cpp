// Making and fitting the Bullet shape of a collider. Every shape is made once at unit size and
// then fitted with local scaling, so dimension and scale changes keep the object and its
// contacts.

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine::detail {
namespace {

// Bullet cannot undo a scaling of zero; a collapsed shape keeps a hair's width.
constexpr float kMinExtent = 1e-4f;
// Bullet's default rounding of box edges, smaller for thin boxes so that they keep their size.
constexpr float kBoxMargin = 0.04f;

static_assert(sizeof(Vector3) == 3 * sizeof(float), "mesh vertices are handed to Bullet as packed floats");

float MaxOf(float a, float b) { return a > b ? a : b; }

}  // namespace

void PhysicsScene::BuildColliderShape(int slot) {
  ColliderRecord& rec = LiveCollider(slot);
  const Collider& c = *rec.collider;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  switch (c.shape()) {
    case ColliderShape::Box:
      shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
      break;
    case ColliderShape::Sphere:
      shape = std::make_unique<btSphereShape>(btScalar(1));
      break;
    case ColliderShape::Capsule:
      // Radius 1 and half-height 1, so that the local scaling is the radius and half-height.
      switch (static_cast<const CapsuleCollider&>(c).direction()) {
        case CapsuleDirection::X:
          shape = std::make_unique<btCapsuleShapeX>(btScalar(1), btScalar(2));
          break;
        case CapsuleDirection::Y:
          shape = std::make_unique<btCapsuleShape>(btScalar(1), btScalar(2));
          break;
        case CapsuleDirection::Z:
          shape = std::make_unique<btCapsuleShapeZ>(btScalar(1), btScalar(2));
          break;
      }
      break;
    case ColliderShape::Mesh: {
      const auto& mesh = static_cast<const MeshCollider&>(c);
      vertices.assign(mesh.vertices().begin(), mesh.vertices().end());
      indices.assign(mesh.indices().begin(), mesh.indices().end());
      if (indices.empty()) break;  // nothing to collide with
      btIndexedMesh part;
      part.m_numTriangles = static_cast<int>(indices.size() / 3);
      part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
      part.m_triangleIndexStride = static_cast<int>(3 * sizeof(std::uint32_t));
      part.m_numVertices = static_cast<int>(vertices.size());
      part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
      part.m_vertexStride = static_cast<int>(sizeof(Vector3));
      part.m_indexType = PHY_INTEGER;
      part.m_vertexType = PHY_FLOAT;
      meshArray = std::make_unique<btTriangleIndexVertexArray>();
      meshArray->addIndexedMesh(part, PHY_INTEGER);
      shape = std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true, true);
      break;
    }
  }
  if (shape) {
    shape->setUserPointer(this);
    shape->setUserIndex(slot);
  }
  // The old shape goes before the mesh data it points into.
  rec.shape = std::move(shape);
  rec.meshArray = std::move(meshArray);
  rec.meshVertices = std::move(vertices);
  rec.meshIndices = std::move(indices);
  if (rec.object) rec.object->setCollisionShape(rec.shape.get());
  rec.shapeKind = static_cast<int>(c.shape());
  rec.fittedScale = Vector3::One();
  rec.needsShape = false;
  rec.needsFit = true;
}

void PhysicsScene::FitCollider(ColliderRecord& rec, const Vector3& scale) {
  rec.fittedScale = scale;
  rec.needsFit = false;
  if (!rec.shape) {
    rec.volume = 0.0f;
    rec.innerRadius = 0.0f;
    return;
  }
  const Collider& c = *rec.collider;
  switch (c.shape()) {
    case ColliderShape::Box: {
      const Vector3 size = Vector3::Scale(static_cast<const BoxCollider&>(c).size(), scale);
      const Vector3 full{MaxOf(size.x, 2 * kMinExtent), MaxOf(size.y, 2 * kMinExtent), MaxOf(size.z, 2 * kMinExtent)};
      const float innerHalf = 0.5f * std::min({full.x, full.y, full.z});
      auto& box = static_cast<btBoxShape&>(*rec.shape);
      box.setMargin(std::min(kBoxMargin, 0.2f * innerHalf));
      box.setLocalScaling(ToBt(full));  // unit box: half extents 0.5
      rec.volume = full.x * full.y * full.z;
      rec.innerRadius = innerHalf;
      break;
    }
    case ColliderShape::Sphere: {
      const float r = MaxOf(static_cast<const SphereCollider&>(c).radius() * std::max({scale.x, scale.y, scale.z}),
                            kMinExtent);
      static_cast<btSphereShape&>(*rec.shape).setUnscaledRadius(r);
      rec.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
      rec.innerRadius = r;
      break;
    }
    case ColliderShape::Capsule: {
      const auto& capsule = static_cast<const CapsuleCollider&>(c);
      const int axis = static_cast<int>(capsule.direction());
      const float axisScale = scale[axis];
      const float sideScale = MaxOf(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      const float r = MaxOf(capsule.radius() * sideScale, kMinExtent);
      const float halfCylinder = MaxOf(0.5f * capsule.height() * axisScale - r, kMinExtent);
      btVector3 scaling(r, r, r);
      scaling[axis] = halfCylinder;
      rec.shape->setLocalScaling(scaling);
      rec.volume = Mathf::PI * r * r * 2.0f * halfCylinder + 4.0f / 3.0f * Mathf::PI * r * r * r;
      rec.innerRadius = r;
      break;
    }
    case ColliderShape::Mesh:
      // Rebuilds the tree only when the scale really changed.
      rec.shape->setLocalScaling(ToBt(scale));
      rec.volume = 0.0f;
      rec.innerRadius = 0.0f;
      break;
  }
}

}  // namespace engine::detail
