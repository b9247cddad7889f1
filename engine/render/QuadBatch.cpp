/*
 * Gathers 2-D triangles into one vertex and one index list, split into runs that can each be drawn
 * at once. AddRect builds corners for AddQuad, which passes them to AddTriangles, where RunFor
 * picks the run and the geometry is appended.
 */
#include "engine/render/QuadBatch.h"

namespace engine {

void QuadBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

// Only the last run can be extended, as joining an earlier one would change the draw order:
// materials A, B, A give three runs. An unclipped run stores a default Rect, so the comparison
// also works without a clip. The returned reference holds until runs_ next changes.
QuadBatch::Run& QuadBatch::RunFor(const Material& material, const Texture* texture, const Rect* clip) {
  const bool clipped = clip != nullptr;
  const Rect clipRect = clipped ? *clip : Rect();
  if (runs_.empty() || runs_.back().material != &material || runs_.back().texture != texture ||
      runs_.back().clipped != clipped || !(runs_.back().clip == clipRect)) {
    runs_.push_back({&material, texture, static_cast<std::uint32_t>(indices_.size()), 0, clipped, clipRect});
  }
  return runs_.back();
}

void QuadBatch::AddTriangles(const Material& material, const Texture* texture, std::span<const QuadVertex> vertices,
                             std::span<const std::uint32_t> indices, const Rect* clip) {
  // Has to come before the indices are appended, because a new run takes its firstIndex from the
  // current size of indices_.
  Run& run = RunFor(material, texture, clip);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  // Shifts the caller's indices to where its vertices landed: with 8 vertices already present,
  // index 2 becomes 10. An index out of range falls back to the call's first vertex, so it cannot
  // reach past the batch's vertices.
  for (std::uint32_t i : indices) indices_.push_back(base + (i < vertices.size() ? i : 0));
  run.indexCount += static_cast<std::uint32_t>(indices.size());
}

void QuadBatch::AddQuad(const Material& material, const Texture* texture, const QuadVertex (&corners)[4],
                        const Rect* clip) {
  static constexpr std::uint32_t kQuad[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(material, texture, corners, kQuad, clip);
}

void QuadBatch::AddRect(const Material& material, const Texture* texture, const Rect& r, const Rect& uv,
                        Color32 color, float z, const Rect* clip) {
  const QuadVertex q[4] = {
      {{r.xMin(), r.yMin(), z}, {uv.xMin(), uv.yMin()}, color},
      {{r.xMin(), r.yMax(), z}, {uv.xMin(), uv.yMax()}, color},
      {{r.xMax(), r.yMax(), z}, {uv.xMax(), uv.yMax()}, color},
      {{r.xMax(), r.yMin(), z}, {uv.xMax(), uv.yMin()}, color},
  };
  AddQuad(material, texture, q, clip);
}

}  // namespace engine
