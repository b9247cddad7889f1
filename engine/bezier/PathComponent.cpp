/*
 * Keeps a sampled world-space copy of the path in step with its sources, and validates what a
 * template loaded. Staleness is found by comparing the path's version and the object's matrix on
 * request, so no listener is needed; sampling settings are not compared and must drop the copy
 * themselves.
 */
#include "engine/bezier/PathComponent.h"

#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace engine {

const VertexPath& PathComponent::vertexPath() {
  const Matrix4x4 matrix = transform().localToWorldMatrix();
  // The empty check is needed as well: builtVersion_ and a path's version both start at 0.
  if (!vertexPath_ || builtVersion_ != path_.version() || !(matrix == builtMatrix_)) {
    vertexPath_.emplace(path_, matrix, maxAngleError_, minVertexSpacing_);
    builtVersion_ = path_.version();
    builtMatrix_ = matrix;
  }
  return *vertexPath_;
}

void PathComponent::SetSampling(float maxAngleError, float minVertexSpacing) {
  // Written as a negated comparison so that NaN is refused too.
  if (!(maxAngleError > 0.0f)) {
    throw std::invalid_argument("maxAngleError must be above 0 degrees, got " + std::to_string(maxAngleError));
  }
  if (!(minVertexSpacing >= 0.0f)) {
    throw std::invalid_argument("minVertexSpacing must not be negative, got " + std::to_string(minVertexSpacing));
  }
  maxAngleError_ = maxAngleError;
  minVertexSpacing_ = minVertexSpacing;
  // Neither version nor matrix changes with these settings, so only this forces a rebuild.
  vertexPath_.reset();
}

void PathComponent::AfterLoad(PathComponent& c) {
  BezierPath& p = c.path_;
  const int n = p.NumPoints();
  const bool whole = p.closed_ ? (n >= 6 && n % 3 == 0) : (n >= 4 && (n - 1) % 3 == 0);
  if (!whole) {
    throw std::invalid_argument(
        "points: " + std::to_string(n) + " control points do not make " + (p.closed_ ? "a closed" : "an open") +
        " path (it needs " +
        (p.closed_ ? "3 x segments points and at least 2 segments)" : "3 x segments + 1 points and at least 1 segment)"));
  }
  const int anchors = p.NumAnchorPoints();
  if (static_cast<int>(p.angles_.size()) > anchors) {
    throw std::invalid_argument("normalAngles: " + std::to_string(p.angles_.size()) + " angles for " +
                                std::to_string(anchors) + " anchors");
  }
  // Pads missing angles with 0, giving one entry per anchor.
  p.angles_.resize(static_cast<std::size_t>(anchors), 0.0f);
  c.SetSampling(c.maxAngleError_, c.minVertexSpacing_);
  // Loading writes the lists directly, bypassing the editing functions, so the version and cached
  // bounds must be refreshed here.
  p.NotifyPathModified();
}

}  // namespace engine
