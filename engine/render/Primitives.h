#pragma once
// engine::Primitives — procedural meshes: cube, sphere, capsule, cylinder, plane and quad.
//
// Sizes are in metres and centred on the origin, with normals and texture coordinates. The
// defaults are the usual unit shapes: a 1 m cube, a sphere of radius 0.5, a capsule and a
// cylinder 2 m tall along Y with radius 0.5, a 10 x 10 m plane facing up, a 1 x 1 m quad in the
// XY plane facing -Z (towards a camera that looks along +Z).

#include <string>

#include "engine/core/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine::Primitives {

Mesh Cube(const Vector3& size = Vector3::One());
/// `segments` around the equator (>= 3), `rings` from pole to pole (>= 2).
Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// `height` is the full height including both caps (>= 2 * radius); `rings` per cap (>= 1).
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
Mesh Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// `subdivisions` quads along each side (>= 1).
Mesh Plane(float width = 10.0f, float depth = 10.0f, int subdivisions = 10);
Mesh Quad(float width = 1.0f, float height = 1.0f);

}  // namespace engine::Primitives
