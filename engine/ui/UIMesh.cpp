/*
 * Builds meshes by appending to two parallel stores, vertices and index triples; the quad builder
 * goes through the other two builders, and the area sum reads both back.
 */
#include "engine/ui/UIMesh.h"

#include <cmath>

namespace engine {

std::uint32_t UIMesh::AddVertex(Vector2 position, Vector2 uv, const Color& color) {
  vertices.push_back({position, uv, color});
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

void UIMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void UIMesh::AddQuad(const Rect& p, const Rect& uv, const Color& color) {
  const std::uint32_t v0 = AddVertex({p.xMin(), p.yMin()}, {uv.xMin(), uv.yMin()}, color);
  const std::uint32_t v1 = AddVertex({p.xMin(), p.yMax()}, {uv.xMin(), uv.yMax()}, color);
  const std::uint32_t v2 = AddVertex({p.xMax(), p.yMax()}, {uv.xMax(), uv.yMax()}, color);
  const std::uint32_t v3 = AddVertex({p.xMax(), p.yMin()}, {uv.xMax(), uv.yMin()}, color);
  // For a rectangle of positive size, v0 bottom left, v2 top right and v1 top left turn
  // counter-clockwise with y up; swapping two indices would flip the winding.
  AddTriangle(v0, v2, v1);
  AddTriangle(v0, v3, v2);
}

float UIMesh::Area() const {
  float area = 0.0f;
  // Writing i + 2 on the left keeps the unsigned arithmetic from wrapping when there are no
  // indices.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vector2 a = vertices[indices[i]].position;
    const Vector2 b = vertices[indices[i + 1]].position;
    const Vector2 c = vertices[indices[i + 2]].position;
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

}  // namespace engine
