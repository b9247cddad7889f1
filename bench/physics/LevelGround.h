#pragma once
// The level the physics benches run on, shared by the engine's build and the one straight in
// Bullet: a 5,000-triangle static ground mesh (10 m wide, 200 m long, gently waved) and 300
// static trigger boxes along it (in ten level blocks).

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector3.h"

namespace orvane::bench {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kQuadsX = 25;   // 0.4 m
inline constexpr int kQuadsZ = 100;  // 2 m: 25 × 100 × 2 = 5,000 triangles
inline constexpr int kTriggers = 300;
inline constexpr int kBlocks = 10;

inline float GroundHeight(float x, float z) { return 0.1f * std::sin(0.1f * z) + 0.02f * std::sin(0.5f * x); }

inline void GroundMesh(std::vector<engine::Vector3>& vertices, std::vector<std::uint32_t>& indices) {
  for (int iz = 0; iz <= kQuadsZ; ++iz) {
    for (int ix = 0; ix <= kQuadsX; ++ix) {
      const float x = -5.0f + 0.4f * static_cast<float>(ix);
      const float z = -10.0f + 2.0f * static_cast<float>(iz);
      vertices.push_back({x, GroundHeight(x, z), z});
    }
  }
  const auto row = static_cast<std::uint32_t>(kQuadsX + 1);
  for (int iz = 0; iz < kQuadsZ; ++iz) {
    for (int ix = 0; ix < kQuadsX; ++ix) {
      const auto i = static_cast<std::uint32_t>(iz) * row + static_cast<std::uint32_t>(ix);
      indices.insert(indices.end(), {i, i + row, i + 1, i + 1, i + row, i + row + 1});
    }
  }
}

// The ground straight in Bullet: the mesh above as a BVH triangle shape over `vertices` and
// `indices`, which (with `meshArray`) must outlive it.
inline std::unique_ptr<btBvhTriangleMeshShape> RawGroundShape(std::vector<engine::Vector3>& vertices,
                                                              std::vector<std::uint32_t>& indices,
                                                              std::unique_ptr<btTriangleIndexVertexArray>& meshArray) {
  GroundMesh(vertices, indices);
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(indices.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
  part.m_triangleIndexStride = 3 * sizeof(std::uint32_t);
  part.m_numVertices = static_cast<int>(vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
  part.m_vertexStride = sizeof(engine::Vector3);
  meshArray = std::make_unique<btTriangleIndexVertexArray>();
  meshArray->addIndexedMesh(part, PHY_INTEGER);
  return std::make_unique<btBvhTriangleMeshShape>(meshArray.get(), true, true);
}

inline engine::Vector3 TriggerPosition(int i) {
  return {-4.0f + static_cast<float>((i * 37) % 9), 0.6f, 5.0f + 0.6f * static_cast<float>(i)};
}

inline btVector3 Bt(const engine::Vector3& v) { return {v.x, v.y, v.z}; }

}  // namespace orvane::bench
