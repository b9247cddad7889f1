/*
 * Sweeps a fixed road profile along the track and builds it as a row of chunk objects, each with
 * its own mesh and collider. Build splits the path's length into equal chunks; BuildChunk samples
 * cross-sections along its stretch and joins neighbouring ones with quads collected in a Builder.
 * Distances are measured from the start of the whole path, so the dashes and kerb stripes run on
 * across chunk borders. The chunk pointers are kept so that the next Build can destroy the old
 * road first.
 */
#include "game/world/TrackRoad.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/bezier/VertexPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace Orvane::Application::Entities {
namespace {

using engine::Color32;
using engine::Vector2;
using engine::Vector3;

constexpr Color32 kAsphalt{88, 94, 112, 255};
constexpr Color32 kDash{236, 238, 244, 255};
constexpr Color32 kKerbRed{226, 58, 72, 255};
constexpr Color32 kKerbWhite{246, 246, 250, 255};
constexpr Color32 kSide{58, 62, 80, 255};
constexpr float kDashHalfWidth = 0.09f;
constexpr float kDashLength = 3.0f;
constexpr float kStripeLength = 2.0f;

// One cross-section of the road: the profile's u runs along right and its h along up, both
// measured from point.
struct Section {
  Vector3 point, up, right;
  float distance;
};

// The mesh being built: quads with their own vertices (so colours and normals change sharply).
struct Builder {
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<Color32> colors;
  std::vector<std::uint32_t> indices;
  // The collider's own copy of the quads marked solid, with its own numbering, since its indices
  // cannot refer to the drawn vertices.
  std::vector<Vector3> solidVertices;
  std::vector<std::uint32_t> solidIndices;

  // A quad between two sections, over the profile edge (u0, h0) -> (u1, h1), facing `normal`'s side.
  void Quad(const Section& a, const Section& b, float u0, float h0, float u1, float h1, const Vector3& na,
            const Vector3& nb, Color32 color, bool solid) {
    const Vector3 p[4] = {a.point + a.right * u0 + a.up * h0, a.point + a.right * u1 + a.up * h1,
                          b.point + b.right * u0 + b.up * h0, b.point + b.right * u1 + b.up * h1};
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int i = 0; i < 4; ++i) {
      vertices.push_back(p[i]);
      // The first two corners take section a's normal and the last two section b's, so shading is
      // smooth along the road while edges across it stay sharp.
      normals.push_back(i < 2 ? na : nb);
      colors.push_back(color);
      const float across = (i % 2 == 0 ? u0 : u1);
      // One unit of v covers 4 units of track and u is the plain sideways offset, so a texture
      // keeps its scale whatever the step length.
      uv.push_back(Vector2(across, (i < 2 ? a.distance : b.distance) / 4.0f));
    }
    // Clockwise seen from the front: the usual cross product of the edges points out.
    std::uint32_t t[6] = {0, 2, 3, 0, 3, 1};
    const Vector3 facing = Vector3::Cross(p[2] - p[0], p[3] - p[0]);
    // When the default order faces away from the wanted normals, the last two corners of both
    // triangles are swapped. Callers can therefore give the profile edge in either direction.
    if (Vector3::Dot(facing, na + nb) < 0) t[1] = 3, t[2] = 2, t[4] = 1, t[5] = 3;
    for (std::uint32_t i : t) indices.push_back(base + i);
    if (solid) {
      const auto solidBase = static_cast<std::uint32_t>(solidVertices.size());
      for (const Vector3& q : p) solidVertices.push_back(q);
      for (std::uint32_t i : t) solidIndices.push_back(solidBase + i);
    }
  }
};

Section SectionAt(const engine::VertexPath& path, float distance) {
  Section s;
  s.distance = distance;
  s.point = path.GetPointAtDistance(distance, engine::EndOfPathInstruction::Stop);
  const Vector3 direction = path.GetDirectionAtDistance(distance, engine::EndOfPathInstruction::Stop);
  s.up = path.GetNormalAtDistance(distance, engine::EndOfPathInstruction::Stop);
  // With up (0, 1, 0) and direction (0, 0, 1) this gives (1, 0, 0), so positive u lies on the
  // right when looking along the track.
  s.right = Vector3::Cross(s.up, direction).Normalized();
  return s;
}

void Check(bool ok, const char* field, const char* rule) {
  if (!ok) throw std::invalid_argument(std::string("TrackRoad.") + field + " must be " + rule);
}

}  // namespace

void TrackRoad::VisitFields(engine::FieldVisitor& v, TrackRoad& r) {
  v.Field("material", r.material);
  v.Field("halfWidth", r.halfWidth);
  v.Field("kerbWidth", r.kerbWidth);
  v.Field("kerbHeight", r.kerbHeight);
  v.Field("depth", r.depth);
  v.Field("chunkLength", r.chunkLength);
  v.Field("step", r.step);
}

void TrackRoad::AfterLoad(TrackRoad& r) {
  // The conditions state what is allowed, so a NaN fails them too. The lower limit on step also
  // keeps the later divisions by step and chunkLength away from zero.
  Check(r.halfWidth > 0, "halfWidth", "above 0");
  Check(r.kerbWidth >= 0 && r.kerbHeight >= 0 && r.depth >= 0, "kerbWidth, kerbHeight and depth", "0 or more");
  Check(r.step >= 0.1f, "step", "at least 0.1");
  Check(r.chunkLength >= r.step, "chunkLength", "at least one step");
}

void TrackRoad::Build(const engine::VertexPath& path) {
  for (engine::GameObject* chunk : chunks_) gameObject().world().Destroy(*chunk);
  chunks_.clear();
  const float length = path.length();
  // Rounding up keeps chunks within chunkLength, give or take the small tolerance: length 50 with
  // chunkLength 20 makes 3 chunks of about 16.7. Subtracting 1e-3 stops a ratio such as 2.0001
  // from adding a third chunk, and an empty path still gets one.
  const int count = std::max(1, static_cast<int>(std::ceil(length / chunkLength - 1e-3f)));
  for (int i = 0; i < count; ++i) {
    const float from = length * static_cast<float>(i) / static_cast<float>(count);
    const float to = length * static_cast<float>(i + 1) / static_cast<float>(count);
    BuildChunk(path, from, to, i);
  }
}

void TrackRoad::BuildChunk(const engine::VertexPath& path, float from, float to, int index) {
  // The same rounding as for chunks: a stretch of 10 with step 3 becomes 4 steps of 2.5.
  const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / step - 1e-3f)));
  Builder b;
  // Nine is the number of Quad calls per step below; change both together. Each quad adds 4
  // vertices and 6 indices.
  const std::size_t quads = static_cast<std::size_t>(steps) * 9;
  b.vertices.reserve(quads * 4);
  b.normals.reserve(quads * 4);
  b.uv.reserve(quads * 4);
  b.colors.reserve(quads * 4);
  b.indices.reserve(quads * 6);
  const float w = halfWidth, k = kerbWidth, h = kerbHeight, d = depth;
  Section a = SectionAt(path, from);
  for (int s = 1; s <= steps; ++s) {
    const Section c = SectionAt(path, from + (to - from) * static_cast<float>(s) / static_cast<float>(steps));
    const float middle = (a.distance + c.distance) / 2;
    // The colour is chosen once per step, at its middle. At distance 7.5, 7.5 mod 6 is 1.5, below
    // 3, so a dash is drawn; for the kerb, 7.5 mod 4 is 3.5, not below 2, so it is white.
    const bool dash = std::fmod(middle, kDashLength * 2) < kDashLength;
    const Color32 kerb = std::fmod(middle, kStripeLength * 2) < kStripeLength ? kKerbRed : kKerbWhite;
    // Asphalt either side of the centre dashes.
    b.Quad(a, c, -w, 0, -kDashHalfWidth, 0, a.up, c.up, kAsphalt, true);
    // The centre strip is built even between dashes, in the asphalt colour, so the surface and its
    // collider have no gaps.
    b.Quad(a, c, -kDashHalfWidth, 0, kDashHalfWidth, 0, a.up, c.up, dash ? kDash : kAsphalt, true);
    b.Quad(a, c, kDashHalfWidth, 0, w, 0, a.up, c.up, kAsphalt, true);
    // Kerbs: inner face, top, outer side down to the depth.
    b.Quad(a, c, -w, 0, -w, h, a.right, c.right, kerb, true);
    b.Quad(a, c, -w - k, h, -w, h, a.up, c.up, kerb, true);
    // The outer sides are drawn but not solid, so the collider consists of the road surface and
    // the kerbs' inner faces and tops.
    b.Quad(a, c, -w - k, -d, -w - k, h, -a.right, -c.right, kSide, false);
    b.Quad(a, c, w, 0, w, h, -a.right, -c.right, kerb, true);
    b.Quad(a, c, w, h, w + k, h, a.up, c.up, kerb, true);
    b.Quad(a, c, w + k, -d, w + k, h, a.right, c.right, kSide, false);
    // The far section becomes the next near one, so consecutive quads share exact positions and
    // each section is sampled once.
    a = c;
  }

  engine::GameObject& chunk = gameObject().world().CreateObject("Road." + std::to_string(index), &transform());
  chunk.SetLayer(engine::Layers::NameToLayer("Ground"));
  engine::MeshFilter& filter = chunk.AddComponent<engine::MeshFilter>();
  engine::Mesh& mesh = filter.mesh();
  mesh.SetName("Road");
  mesh.SetVertices(std::move(b.vertices));
  mesh.SetNormals(std::move(b.normals));
  mesh.SetUVs(std::move(b.uv));
  mesh.SetColors(std::move(b.colors));
  mesh.SetTriangles(b.indices);
  engine::MeshRenderer& renderer = chunk.AddComponent<engine::MeshRenderer>();
  if (material.get() != nullptr) renderer.SetSharedMaterial(material.get());
  // Moving the solid arrays empties the builder, so nothing may read them after this call.
  chunk.AddComponent<engine::MeshCollider>(std::move(b.solidVertices), std::move(b.solidIndices));
  chunks_.push_back(&chunk);
}

}  // namespace Orvane::Application::Entities
