/*
 * Builds six procedural meshes out of shared helpers. Each shape function first checks its
 * arguments with Require, then fills a local Builder with vertices and triangles and turns it into
 * a named Mesh with Build. Round shapes describe a half outline as ProfilePoints and let Revolve
 * sweep it around the Y axis; the cylinder closes its ends with Disc. Triangles all pass through
 * Builder::Triangle, which drops collapsed ones and settles the winding from the vertex normals,
 * so normals have to be right before any triangle is added.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine::Primitives {
namespace {

// Collects vertices and triangles; every triangle is ordered clockwise seen from the side its
// vertex normals point to, so no generator has to get the winding right by hand.
struct Builder {
  // Vertex grows positions, normals and uvs together, so one index addresses the same vertex in
  // all three. Pushing to one of them alone would shift every later vertex.
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;
  std::vector<std::uint32_t> indices;

  std::uint32_t Vertex(const Vector3& p, const Vector3& n, Vector2 uv) {
    positions.push_back(p);
    normals.push_back(n);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
  }

  // The vertices must already exist, as their positions and normals decide the winding. The cross
  // product gives the side the triangle faces as ordered; if that opposes the sum of the three
  // normals, b and c are swapped.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face = Vector3::Cross(positions[b] - positions[a], positions[c] - positions[a]);
    // The cross product's length is twice the triangle's area, so this limit on its square drops
    // areas below about 5e-8, whatever the scale of the shape. The vertices stay in the mesh, only
    // the triangle is left out.
    if (face.SqrMagnitude() < 1e-14f) return;  // collapsed at a pole
    const Vector3 n = normals[a] + normals[b] + normals[c];
    if (Vector3::Dot(face, n) >= 0.0f) {
      indices.insert(indices.end(), {a, b, c});
    } else {
      indices.insert(indices.end(), {a, c, b});
    }
  }

  // Corners go around the outline in either direction; a and c are the ends of the shared
  // diagonal. Each half is tested on its own, so a quad with one edge shrunk to a point still
  // yields one triangle.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  // Moves the vertex arrays out, so a builder makes one mesh and is spent afterwards.
  Mesh Build(std::string name) {
    Mesh mesh(std::move(name));
    mesh.SetVertices(std::move(positions));
    mesh.SetNormals(std::move(normals));
    mesh.SetUVs(std::move(uvs));
    mesh.SetTriangles(indices);
    return mesh;
  }
};

// One point of the outline that Revolve sweeps. The normal needs a direction but not unit length,
// because Revolve normalizes it.
struct ProfilePoint {
  float radius;
  float y;
  float normalRadial;  // the normal's part pointing away from the axis
  float normalY;
  float v;             // texture coordinate along the profile
};

// Revolves a profile around the Y axis.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int segments) {
  const auto first = static_cast<std::uint32_t>(b.positions.size());
  // One column more than there are segments: the last lies on top of the first but carries u = 1
  // instead of 0. Sharing them would squeeze the whole texture backwards into the last segment.
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile) {
    for (int i = 0; i <= segments; ++i) {
      const float u = static_cast<float>(i) / static_cast<float>(segments);
      const float angle = u * 2.0f * Mathf::PI;
      const float c = std::cos(angle), s = std::sin(angle);
      b.Vertex({p.radius * c, p.y, p.radius * s}, Vector3(p.normalRadial * c, p.normalY, p.normalRadial * s).Normalized(),
               {u, p.v});
    }
  }
  for (std::uint32_t j = 0; j + 1 < profile.size(); ++j) {
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
      // Rows are stored one after another, so a is in row j and c straight above it in the
      // profile's next row. With 24 segments a row has 25 vertices: j = 1, i = 0 gives first + 25
      // and first + 50. Where a row shrinks to a pole, Triangle drops the collapsed half of each
      // quad.
      const std::uint32_t a = first + j * columns + i;
      const std::uint32_t c = first + (j + 1) * columns + i;
      b.Quad(a, a + 1, c + 1, c);
    }
  }
}

// Makes its own rim vertices instead of reusing those of a wall, since a vertex holds one normal
// and the cap's points along Y. The texture is mapped as a circle inscribed in the unit square.
void Disc(Builder& b, float radius, float y, float normalY, int segments) {
  const std::uint32_t centre = b.Vertex({0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
  const auto first = static_cast<std::uint32_t>(b.positions.size());
  for (int i = 0; i <= segments; ++i) {
    const float angle = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * Mathf::PI;
    const float c = std::cos(angle), s = std::sin(angle);
    b.Vertex({radius * c, y, radius * s}, {0, normalY, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * s});
  }
  // The same order serves caps facing up and down; Triangle flips it to suit normalY.
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) b.Triangle(centre, first + i, first + i + 1);
}

// The callers' checks are written as "greater than", which is false for NaN, so NaN sizes are
// refused as well.
void Require(bool ok, const char* what) {
  if (!ok) throw std::invalid_argument(what);
}

}  // namespace

Mesh Cube(const Vector3& size) {
  Require(size.x > 0 && size.y > 0 && size.z > 0, "A cube needs a positive size on every axis");
  Builder b;
  const Vector3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it.
  const Vector3 faces[6][3] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const auto& f : faces) {
    const Vector3 n = f[0], u = f[1], v = f[2];
    auto corner = [&](float su, float sv) {
      // n, u and v are unit axes, so p is a corner of the cube from -1 to 1, and scaling by the
      // half size fits it. For size (2, 1, 1) the first face with su = -1, sv = 1 gives (-1, 1,
      // -1), scaled to (-1, 0.5, -0.5), with uv (0, 1).
      const Vector3 p = n + u * su + v * sv;
      return b.Vertex(Vector3::Scale(p, h), n, {su * 0.5f + 0.5f, sv * 0.5f + 0.5f});
    };
    // Each face adds four vertices of its own, 24 in all, which keeps the edges hard. C++ leaves
    // the order of evaluating arguments open, so vertex numbers may vary between compilers, but
    // each call returns the index of its own corner.
    b.Quad(corner(-1, -1), corner(-1, 1), corner(1, 1), corner(1, -1));
  }
  return b.Build("Cube");
}

Mesh Sphere(float radius, int segments, int rings) {
  Require(radius > 0 && segments >= 3 && rings >= 2, "A sphere needs a positive radius, 3+ segments and 2+ rings");
  std::vector<ProfilePoint> profile;
  // Rows run from pole to pole, both included, so there are rings + 1 of them. On a sphere the
  // normal is the position divided by the radius, hence the plain sine and cosine.
  for (int j = 0; j <= rings; ++j) {
    const float v = static_cast<float>(j) / static_cast<float>(rings);
    const float polar = Mathf::PI * (1.0f - v);  // pi at the bottom pole, 0 at the top
    const float r = std::sin(polar), y = std::cos(polar);
    profile.push_back({radius * r, radius * y, r, y, v});
  }
  Builder b;
  Revolve(b, profile, segments);
  return b.Build("Sphere");
}

Mesh Capsule(float radius, float height, int segments, int rings) {
  Require(radius > 0 && height >= 2 * radius && segments >= 3 && rings >= 1,
          "A capsule needs a positive radius, a height of at least two radii, 3+ segments and 1+ rings");
  // Not negative, because the height is at least two radii. At exactly two radii it is 0, and the
  // wall between the caps collapses and is dropped by Triangle.
  const float half = height * 0.5f - radius;  // centre of each cap
  std::vector<ProfilePoint> profile;
  for (int j = 0; j <= rings; ++j) {  // bottom cap, pole to equator
    const float a = -Mathf::PI * 0.5f + Mathf::PI * 0.5f * static_cast<float>(j) / static_cast<float>(rings);
    const float y = -half + radius * std::sin(a);
    // v follows the height, not the ring number, so the texture is not stretched on the wall. With
    // radius 0.5 and height 2 the bottom cap covers v from 0 to 0.25 and the wall 0.25 to 0.75.
    profile.push_back({radius * std::cos(a), y, std::cos(a), std::sin(a), (y + height * 0.5f) / height});
  }
  // Starts at the equator again on purpose: the last row of the bottom cap and this first row are
  // the two ends of the straight wall.
  for (int j = 0; j <= rings; ++j) {  // top cap, equator to pole
    const float a = Mathf::PI * 0.5f * static_cast<float>(j) / static_cast<float>(rings);
    const float y = half + radius * std::sin(a);
    profile.push_back({radius * std::cos(a), y, std::cos(a), std::sin(a), (y + height * 0.5f) / height});
  }
  Builder b;
  Revolve(b, profile, segments);
  return b.Build("Capsule");
}

Mesh Cylinder(float radius, float height, int segments) {
  Require(radius > 0 && height > 0 && segments >= 3, "A cylinder needs a positive radius and height and 3+ segments");
  Builder b;
  const float h = height * 0.5f;
  // Both points have a purely radial normal, so the wall is shaded round but not blended into the
  // caps.
  Revolve(b, {{radius, -h, 1, 0, 0}, {radius, h, 1, 0, 1}}, segments);
  Disc(b, radius, h, 1.0f, segments);
  Disc(b, radius, -h, -1.0f, segments);
  return b.Build("Cylinder");
}

Mesh Plane(float width, float depth, int subdivisions) {
  Require(width > 0 && depth > 0 && subdivisions >= 1, "A plane needs a positive size and 1+ subdivisions");
  Builder b;
  const auto n = static_cast<std::uint32_t>(subdivisions);
  for (std::uint32_t z = 0; z <= n; ++z) {
    for (std::uint32_t x = 0; x <= n; ++x) {
      const float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
      b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
    }
  }
  for (std::uint32_t z = 0; z < n; ++z) {
    for (std::uint32_t x = 0; x < n; ++x) {
      // A row has n + 1 vertices. With n = 10 the first quad is 0, 11, 12, 1, and the default
      // plane has 121 vertices and 200 triangles.
      const std::uint32_t a = z * (n + 1) + x;
      b.Quad(a, a + n + 1, a + n + 2, a + 1);
    }
  }
  return b.Build("Plane");
}

Mesh Quad(float width, float height) {
  Require(width > 0 && height > 0, "A quad needs a positive size");
  Builder b;
  const float w = width * 0.5f, h = height * 0.5f;
  const Vector3 n{0, 0, -1};
  b.Quad(b.Vertex({-w, -h, 0}, n, {0, 0}), b.Vertex({-w, h, 0}, n, {0, 1}), b.Vertex({w, h, 0}, n, {1, 1}),
         b.Vertex({w, -h, 0}, n, {1, 0}));
  return b.Build("Quad");
}

}  // namespace engine::Primitives
