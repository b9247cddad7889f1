/*
 * Builds a coloured triangle mesh from capsules and ellipsoids blended into one body. BuildSurface
 * sizes a grid with Bounds, samples Distance at its points, then makes two passes: the first
 * places a vertex in each cell that has corners on both sides of the surface and records its index
 * in cellVertex, the second reads those indices to join vertices into quads, so the order matters.
 * Gradient serves both to pull vertices onto the surface and to give their normals, and Paint
 * colours a vertex from its final position.
 */
#include "tools/chargen/Surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace chargen {
namespace {

using engine::Vector3;

float ShapeDistance(const Shape& s, const Vector3& p) {
  if (s.kind == Shape::Kind::Capsule) {
    const Vector3 ab = s.to - s.from;
    const float len2 = ab.SqrMagnitude();
    // The clamp keeps the nearest point on the segment, which rounds the ends. When both ends
    // coincide, t is 0 and the capsule acts as a sphere instead of dividing by zero.
    const float t = len2 > 0.0f ? std::clamp(Vector3::Dot(p - s.from, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (p - (s.from + ab * t)).Magnitude() - s.radius;
  }
  // A close bound of the distance to an ellipsoid: exact on its axes, never far off elsewhere.
  const Vector3 q = p - s.centre;
  // With radii (2, 1, 1) and q = (4, 0, 0), a is (2, 0, 0) and b is (1, 0, 0), so k0 * (k0 - 1) /
  // k1 gives 2, the true gap.
  const Vector3 a{q.x / s.radii.x, q.y / s.radii.y, q.z / s.radii.z};
  const Vector3 b{a.x / s.radii.x, a.y / s.radii.y, a.z / s.radii.z};
  const float k0 = a.Magnitude(), k1 = b.Magnitude();
  // At the centre k1 vanishes and the quotient is undefined; the nearest wall there is one
  // smallest radius away.
  if (k1 < 1e-9f) return -std::min({s.radii.x, s.radii.y, s.radii.z});
  return k0 * (k0 - 1.0f) / k1;
}

// A minimum that rounds the crease where two shapes meet over `k` metres.
float SmoothMin(float a, float b, float k) {
  if (k <= 0.0f) return std::min(a, b);
  // h falls from 1 where a equals b to 0 once they differ by k, so only the crease is changed. Two
  // distances of 0 with k = 0.1 give -0.025: the body swells by a quarter of k.
  const float h = std::max(k - std::fabs(a - b), 0.0f) / k;
  return std::min(a, b) - h * h * k * 0.25f;
}

Vector3 Gradient(const Surface& surface, const Vector3& p, float step) {
  const Vector3 dx{step, 0, 0}, dy{0, step, 0}, dz{0, 0, step};
  const Vector3 g{Distance(surface, p + dx) - Distance(surface, p - dx), Distance(surface, p + dy) - Distance(surface, p - dy),
                  Distance(surface, p + dz) - Distance(surface, p - dz)};
  return g / (2.0f * step);
}

void Bounds(const Surface& surface, Vector3& lo, Vector3& hi) {
  lo = Vector3{1e9f, 1e9f, 1e9f};
  hi = Vector3{-1e9f, -1e9f, -1e9f};
  for (const Shape& s : surface.shapes) {
    if (s.kind == Shape::Kind::Ellipsoid) {
      lo = Vector3::Min(lo, s.centre - s.radii);
      hi = Vector3::Max(hi, s.centre + s.radii);
    } else {
      const Vector3 r{s.radius, s.radius, s.radius};
      lo = Vector3::Min(lo, Vector3::Min(s.from, s.to) - r);
      hi = Vector3::Max(hi, Vector3::Max(s.from, s.to) + r);
    }
  }
  // Blending can push the surface outside the shapes' own boxes. The margin also keeps it off the
  // grid's border, where the quad pass has no neighbouring cells to join.
  const float pad = surface.blend + surface.cell * 3.0f;
  lo -= Vector3{pad, pad, pad};
  hi += Vector3{pad, pad, pad};
}

float SmoothStep(float e0, float e1, float x) {
  // A spot with soft 0 makes both edges equal; the hard step avoids dividing by zero.
  if (e1 <= e0) return x < e0 ? 0.0f : 1.0f;
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

engine::Color Paint(const Surface& surface, const Vector3& p) {
  engine::Color c = surface.color;
  for (const Spot& spot : surface.spots) {
    const Vector3 q = p - spot.centre;
    const float t = Vector3{q.x / spot.radii.x, q.y / spot.radii.y, q.z / spot.radii.z}.Magnitude();
    // t is 1 on the spot's rim. With soft = 0.25 the spot has full strength up to t = 0.75, half
    // at 0.875 and none from 1 on. Later spots paint over earlier ones.
    const float w = 1.0f - SmoothStep(1.0f - spot.soft, 1.0f, t);
    c = {c.r + (spot.color.r - c.r) * w, c.g + (spot.color.g - c.g) * w, c.b + (spot.color.b - c.b) * w,
         c.a + (spot.color.a - c.a) * w};
  }
  return c;
}

}  // namespace

float Distance(const Surface& surface, const Vector3& p) {
  float d = 1e9f;
  for (const Shape& s : surface.shapes) d = SmoothMin(d, ShapeDistance(s, p), surface.blend);
  return d;
}

SurfaceMesh BuildSurface(const Surface& surface) {
  Vector3 lo, hi;
  Bounds(surface, lo, hi);
  const float h = surface.cell;
  // Counts points, not cells: an extent of 1 with h = 0.25 gives 5 points and 4 cells.
  const int nx = static_cast<int>(std::ceil((hi.x - lo.x) / h)) + 1;
  const int ny = static_cast<int>(std::ceil((hi.y - lo.y) / h)) + 1;
  const int nz = static_cast<int>(std::ceil((hi.z - lo.z) / h)) + 1;
  // Widening before multiplying keeps the product from overflowing int, and the check must come
  // before the field is allocated.
  if (static_cast<long long>(nx) * ny * nz > 8'000'000LL)
    throw std::runtime_error("surface \"" + surface.material + "\" needs too fine a grid; raise its cell size");
  auto point = [&](int i, int j, int k) { return Vector3{lo.x + static_cast<float>(i) * h, lo.y + static_cast<float>(j) * h, lo.z + static_cast<float>(k) * h}; };
  auto at = [&](int i, int j, int k) { return (static_cast<std::size_t>(k) * static_cast<std::size_t>(ny) + static_cast<std::size_t>(j)) * static_cast<std::size_t>(nx) + static_cast<std::size_t>(i); };

  std::vector<float> field(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) * static_cast<std::size_t>(nz));
  for (int k = 0; k < nz; ++k)
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) field[at(i, j, k)] = Distance(surface, point(i, j, k));

  SurfaceMesh out;
  constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  // A cell is indexed by its lowest corner, so at() serves cells as well as points.
  std::vector<std::uint32_t> cellVertex(field.size(), kNone);
  // Corner bits 0, 1 and 2 stand for x, y and z, as in the loop below; each pair differs in a
  // single bit, four pairs per axis.
  static constexpr std::array<std::array<int, 2>, 12> kEdges{{{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
  for (int k = 0; k + 1 < nz; ++k) {
    for (int j = 0; j + 1 < ny; ++j) {
      for (int i = 0; i + 1 < nx; ++i) {
        std::array<float, 8> v{};
        std::array<Vector3, 8> p{};
        int inside = 0;
        for (int c = 0; c < 8; ++c) {
          const int ci = i + (c & 1), cj = j + ((c >> 1) & 1), ck = k + ((c >> 2) & 1);
          v[static_cast<std::size_t>(c)] = field[at(ci, cj, ck)];
          p[static_cast<std::size_t>(c)] = point(ci, cj, ck);
          inside += v[static_cast<std::size_t>(c)] < 0.0f ? 1 : 0;
        }
        if (inside == 0 || inside == 8) continue;
        Vector3 sum;
        int crossings = 0;
        for (const auto& e : kEdges) {
          const float a = v[static_cast<std::size_t>(e[0])], b = v[static_cast<std::size_t>(e[1])];
          if ((a < 0.0f) == (b < 0.0f)) continue;
          // The signs differ, so a - b cannot be zero. For a = -1 and b = 3, t is 0.25, a quarter
          // of the way from a.
          const float t = a / (a - b);
          sum += Vector3::Lerp(p[static_cast<std::size_t>(e[0])], p[static_cast<std::size_t>(e[1])], t);
          ++crossings;
        }
        Vector3 x = sum / static_cast<float>(crossings);
        // Pull the vertex onto the surface along the gradient.
        for (int step = 0; step < 4; ++step) {
          const Vector3 g = Gradient(surface, x, h * 0.05f);
          const float g2 = g.SqrMagnitude();
          // A flat gradient gives no direction to move in, and dividing by g2 would throw the
          // vertex far away.
          if (g2 < 1e-12f) break;
          x -= g * (Distance(surface, x) / g2);
        }
        cellVertex[at(i, j, k)] = static_cast<std::uint32_t>(out.positions.size());
        out.positions.push_back(x);
        const Vector3 g = Gradient(surface, x, h * 0.05f);
        out.normals.push_back(g.SqrMagnitude() > 0.0f ? g.Normalized() : Vector3::Up());
        out.colors.push_back(Paint(surface, x));
      }
    }
  }

  // One quad per grid edge the surface crosses, joining the four cells around that edge.
  auto quad = [&](std::array<std::size_t, 4> cells, const Vector3& outward) {
    std::array<std::uint32_t, 4> q{};
    for (std::size_t c = 0; c < 4; ++c) {
      q[c] = cellVertex[cells[c]];
      if (q[c] == kNone) return;
    }
    // Split along the shorter diagonal.
    const auto& P = out.positions;
    const bool alt = (P[q[0]] - P[q[2]]).SqrMagnitude() > (P[q[1]] - P[q[3]]).SqrMagnitude();
    const std::array<std::array<std::uint32_t, 3>, 2> tris =
        alt ? std::array<std::array<std::uint32_t, 3>, 2>{{{q[0], q[1], q[3]}, {q[1], q[2], q[3]}}}
            : std::array<std::array<std::uint32_t, 3>, 2>{{{q[0], q[1], q[2]}, {q[0], q[2], q[3]}}};
    for (auto t : tris) {
      // Winding is settled per triangle against the outward direction, so callers can list the
      // four cells in one order whichever end of the edge is inside.
      if (Vector3::Dot(Vector3::Cross(P[t[1]] - P[t[0]], P[t[2]] - P[t[0]]), outward) < 0.0f) std::swap(t[1], t[2]);
      out.triangles.insert(out.triangles.end(), t.begin(), t.end());
    }
  };
  // Starts at 1 because the quads look back one cell, and stops early because each point is
  // compared with its next neighbour.
  for (int k = 1; k + 1 < nz; ++k) {
    for (int j = 1; j + 1 < ny; ++j) {
      for (int i = 1; i + 1 < nx; ++i) {
        const bool in = field[at(i, j, k)] < 0.0f;
        if (in != (field[at(i + 1, j, k)] < 0.0f))
          quad({at(i, j - 1, k - 1), at(i, j, k - 1), at(i, j, k), at(i, j - 1, k)}, Vector3{in ? 1.0f : -1.0f, 0, 0});
        if (in != (field[at(i, j + 1, k)] < 0.0f))
          quad({at(i - 1, j, k - 1), at(i, j, k - 1), at(i, j, k), at(i - 1, j, k)}, Vector3{0, in ? 1.0f : -1.0f, 0});
        if (in != (field[at(i, j, k + 1)] < 0.0f))
          quad({at(i - 1, j - 1, k), at(i, j - 1, k), at(i, j, k), at(i - 1, j, k)}, Vector3{0, 0, in ? 1.0f : -1.0f});
      }
    }
  }
  if (out.triangles.empty()) throw std::runtime_error("surface \"" + surface.material + "\" has no inside: its shapes are smaller than its cell");
  return out;
}

}  // namespace chargen
