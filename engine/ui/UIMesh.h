#pragma once
// engine::UIMesh — triangles of a UI graphic for the renderer: positions in the graphic's local
// space (its RectTransform's, relative to the pivot), texture coordinates and vertex colours.
// Triangles wind counter-clockwise. A mesh is meant to be kept and refilled, so that rebuilding
// it reuses its storage.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace engine {

struct UIVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

class UIMesh {
 public:
  std::vector<UIVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle

  /// Forgets the triangles and keeps the storage.
  void Clear() {
    vertices.clear();
    indices.clear();
  }
  std::size_t triangleCount() const { return indices.size() / 3; }
  /// Appends a vertex and returns its index.
  std::uint32_t AddVertex(Vector2 position, Vector2 uv, const Color& color);
  /// Appends one triangle of existing vertices.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  /// Appends an axis-aligned quad (two triangles) with its texture rectangle.
  void AddQuad(const Rect& position, const Rect& uv, const Color& color);
  /// The summed area of all triangles (for checks and tests).
  float Area() const;
};

}  // namespace engine
