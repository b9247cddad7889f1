#pragma once
// engine::PathComponent — one Bezier path on a scene object, and its followable vertex path in
// world space.
//
// The path's points are in the object's local space. vertexPath() samples it through the
// object's current local-to-world matrix and keeps the result until the path is edited or the
// object (or a parent) moves, so asking for it every frame is cheap.
//
// Templates (fields registered by RegisterBezierComponents, engine/bezier/fields):
//
//   - PathComponent:
//       points: [[0, 0, 0], [0, 0, 4], [0, 0, 8], [0, 0, 12]]   # anchors and controls interleaved
//       isClosed: false
//       normalAngles: [0, 0]        # degrees, one per anchor (optional: missing ones are 0)
//       maxAngleError: 0.3          # vertex sampling, degrees
//       minVertexSpacing: 0.01      # vertex sampling, world units
//
// A point count that is not a whole number of segments, a closed path of fewer than two
// segments, more normal angles than anchors, or a sampling setting out of range is refused when
// the template loads, naming the problem.

#include <cstdint>
#include <optional>

#include "engine/bezier/BezierPath.h"
#include "engine/bezier/VertexPath.h"
#include "engine/core/Component.h"
#include "engine/core/Matrix4x4.h"

namespace engine {

class FieldVisitor;

class PathComponent : public Component {
 public:
  PathComponent() = default;

  BezierPath& path() { return path_; }
  const BezierPath& path() const { return path_; }
  /// Replaces the path (its listeners stay with this component's path).
  void SetPath(const BezierPath& path) { path_ = path; }

  /// The path sampled in world space (rebuilt when stale; see the header comment).
  const VertexPath& vertexPath();

  float maxAngleError() const { return maxAngleError_; }
  float minVertexSpacing() const { return minVertexSpacing_; }
  /// Sampling settings for the vertex path (std::invalid_argument out of range, as VertexPath).
  void SetSampling(float maxAngleError, float minVertexSpacing);

  /// Template fields; defined in engine/bezier/fields, above the template loader.
  static void VisitFields(FieldVisitor& v, PathComponent& c);
  /// Checks the loaded fields (std::invalid_argument naming the problem).
  static void AfterLoad(PathComponent& c);

 protected:
  bool ReceivesFrameCalls() const override { return false; }

 private:
  BezierPath path_;
  float maxAngleError_ = VertexPath::kDefaultMaxAngleError;
  float minVertexSpacing_ = VertexPath::kDefaultMinVertexSpacing;

  std::optional<VertexPath> vertexPath_;
  std::uint64_t builtVersion_ = 0;
  Matrix4x4 builtMatrix_;
};

}  // namespace engine
