#pragma once
// Turns a surface description into triangles: the shapes' signed distances are melted together
// with a smooth minimum, and the zero crossing is found on a grid (surface nets: one vertex per
// grid cell the surface passes through, pulled onto the surface, one quad per crossed grid edge).
// The result is closed and welded, with normals from the distance field's gradient.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "tools/chargen/CharacterDescription.h"

namespace chargen {

struct SurfaceMesh {
  std::vector<engine::Vector3> positions;
  std::vector<engine::Vector3> normals;
  std::vector<engine::Color> colors;
  /// Front faces wind clockwise seen from outside (the engine's convention).
  std::vector<std::uint32_t> triangles;
};

/// Signed distance (approximate, negative inside) from `p` to the surface.
float Distance(const Surface& surface, const engine::Vector3& p);

/// std::runtime_error naming the material when the surface comes out empty.
SurfaceMesh BuildSurface(const Surface& surface);

}  // namespace chargen
