#include "engine/render/QuadBatch.h"

#include "engine/core/Mathf.h"

namespace engine {

void QuadBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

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
  Run& run = RunFor(material, texture, clip);
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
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

void QuadBatch::AddSliced(const Material& material, const Texture* texture, const Rect& r, const Rect& uv,
                          const SliceBorders& b, const SliceBorders& ub, Color32 color, float z, const Rect* clip) {
  // Borders wider than the rectangle shrink in proportion so the corners meet.
  float sx = 1.0f, sy = 1.0f;
  if (b.left + b.right > r.width && b.left + b.right > 0) sx = r.width / (b.left + b.right);
  if (b.bottom + b.top > r.height && b.bottom + b.top > 0) sy = r.height / (b.bottom + b.top);
  const float xs[4] = {r.xMin(), r.xMin() + b.left * sx, r.xMax() - b.right * sx, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + b.bottom * sy, r.yMax() - b.top * sy, r.yMax()};
  const float us[4] = {uv.xMin(), uv.xMin() + ub.left * uv.width, uv.xMax() - ub.right * uv.width, uv.xMax()};
  const float vs[4] = {uv.yMin(), uv.yMin() + ub.bottom * uv.height, uv.yMax() - ub.top * uv.height, uv.yMax()};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AddRect(material, texture, Rect::MinMax(xs[i], ys[j], xs[i + 1], ys[j + 1]),
              Rect::MinMax(us[i], vs[j], us[i + 1], vs[j + 1]), color, z, clip);
    }
  }
}

void QuadBatch::AddFilled(const Material& material, const Texture* texture, const Rect& r, const Rect& uv,
                          float amount, FillMethod method, FillOrigin origin, Color32 color, float z, const Rect* clip) {
  amount = Mathf::Clamp01(amount);
  if (amount <= 0.0f) return;
  Rect part = r, partUv = uv;
  if (method == FillMethod::Horizontal) {
    part.width = r.width * amount;
    partUv.width = uv.width * amount;
    if (origin == FillOrigin::End) {
      part.x = r.xMax() - part.width;
      partUv.x = uv.xMax() - partUv.width;
    }
  } else {
    part.height = r.height * amount;
    partUv.height = uv.height * amount;
    if (origin == FillOrigin::End) {
      part.y = r.yMax() - part.height;
      partUv.y = uv.yMax() - partUv.height;
    }
  }
  AddRect(material, texture, part, partUv, color, z, clip);
}

}  // namespace engine
