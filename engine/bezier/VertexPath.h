#pragma once
// engine::VertexPath — the followable form of a BezierPath: a polyline sampled from its
// segments, with the distance along the path at every vertex.
//
// Sampling. Vertices are placed so that along each edge the curve's direction stays within
// `maxAngleError` degrees of the edge's (give or take a quarter of that: one fine sampling step),
// and never closer together than `minVertexSpacing` (except the path's own end), which wins
// where the two disagree. Straight stretches therefore get few vertices, curves many. The first vertex is the first anchor and the last the last anchor; a closed
// path's last vertex repeats its first.
//
// Space. The vertices are the path's points taken through `localToWorld` (identity by default),
// so a path held by a scene object is followed in world space.
//
// Frames. At each vertex: the unit direction (the curve's tangent), a normal perpendicular to it
// and a rotation whose forward is the direction and whose up is the normal. The normals are a
// rotation-minimising frame started from the world up (forward when the path starts vertical),
// twisted about the direction by the anchors' normal angles (interpolated between anchors); on
// a closed path the frame's mismatch where it meets itself is spread along the length. The side
// of the path (its right) is Vector3::Cross(normal, direction).
//
// Queries by distance (world units along the path) or by time (0 at the start, 1 at the end,
// proportional to distance) take an EndOfPathInstruction for values beyond the ends (default
// Loop: past the end wraps round to the start). Both are O(log vertices).
//
// Closest queries. The plain forms scan every edge. The forms taking a PathCursor start from the
// cursor's previous answer and walk along the path only while the answer improves (plus a few
// edges of slack over small wiggles), so following a moving point costs a handful of edges,
// whatever the path's length. A fresh cursor, or one from another path, starts with a full scan.
// A cursor suits a point that moves continuously; after a jump (a respawn) Reset() it.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/bezier/BezierPath.h"
#include "engine/bezier/EndOfPathInstruction.h"
#include "engine/core/Bounds.h"
#include "engine/core/Matrix4x4.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

/// Where a point projects onto a vertex path.
struct PathProjection {
  Vector3 point;             ///< the closest point on the path
  float distance = 0.0f;     ///< its distance along the path
  float time = 0.0f;         ///< its time (distance / length)
  int edge = 0;              ///< the edge it lies on: from vertex `edge` to vertex `edge + 1`
  float sqrDistance = 0.0f;  ///< squared distance from the queried point to `point`
};

/// The previous answer of a closest query, for the next one to start from.
struct PathCursor {
  int edge = -1;
  std::uint64_t pathId = 0;
  void Reset() { edge = -1; }
};

class VertexPath {
 public:
  static constexpr float kDefaultMaxAngleError = 0.3f;
  static constexpr float kDefaultMinVertexSpacing = 0.01f;

  /// Samples `path` (std::invalid_argument when it has no whole segment, when maxAngleError is
  /// not above 0 or when minVertexSpacing is negative).
  explicit VertexPath(const BezierPath& path, const Matrix4x4& localToWorld = Matrix4x4::Identity(),
                      float maxAngleError = kDefaultMaxAngleError, float minVertexSpacing = kDefaultMinVertexSpacing);

  int NumPoints() const { return static_cast<int>(points_.size()); }
  float length() const { return length_; }
  bool isClosedLoop() const { return closed_; }
  const Bounds& bounds() const { return bounds_; }

  std::span<const Vector3> points() const { return points_; }
  std::span<const Vector3> tangents() const { return tangents_; }
  std::span<const Vector3> normals() const { return normals_; }
  /// The distance along the path at each vertex (0 at the first, length() at the last).
  std::span<const float> cumulativeLengths() const { return cumulative_; }
  /// The Bezier parameter of each vertex: segment index + t within the segment.
  std::span<const float> bezierTimes() const { return bezierTimes_; }
  const Vector3& GetPoint(int index) const { return points_[static_cast<std::size_t>(index)]; }

  // By distance ------------------------------------------------------------------------------

  Vector3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  /// The unit direction of travel.
  Vector3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetNormalAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Quaternion GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  // By time ----------------------------------------------------------------------------------

  Vector3 GetPointAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetDirectionAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Vector3 GetNormalAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;
  Quaternion GetRotationAtTime(float time, EndOfPathInstruction end = EndOfPathInstruction::Loop) const;

  /// `distance` brought into 0 .. length() by the instruction.
  float WrapDistance(float distance, EndOfPathInstruction end) const;

  // Closest ----------------------------------------------------------------------------------

  PathProjection Project(const Vector3& worldPoint) const;
  PathProjection Project(const Vector3& worldPoint, PathCursor& cursor) const;
  Vector3 GetClosestPointOnPath(const Vector3& worldPoint) const { return Project(worldPoint).point; }
  float GetClosestDistanceAlongPath(const Vector3& worldPoint) const { return Project(worldPoint).distance; }
  float GetClosestTimeOnPath(const Vector3& worldPoint) const { return Project(worldPoint).time; }
  Vector3 GetClosestPointOnPath(const Vector3& worldPoint, PathCursor& cursor) const {
    return Project(worldPoint, cursor).point;
  }
  float GetClosestDistanceAlongPath(const Vector3& worldPoint, PathCursor& cursor) const {
    return Project(worldPoint, cursor).distance;
  }

 private:
  struct Place {
    int edge;
    float t;  // 0..1 along the edge
  };
  Place PlaceAtDistance(float wrappedDistance) const;
  PathProjection ProjectOnEdge(const Vector3& p, int edge) const;
  int NumEdges() const { return static_cast<int>(points_.size()) - 1; }

  void Sample(const BezierPath& path, const Matrix4x4& localToWorld, float maxAngleError, float minVertexSpacing);
  void BuildFrames(const BezierPath& path);

  std::vector<Vector3> points_;
  std::vector<Vector3> tangents_;
  std::vector<Vector3> normals_;
  std::vector<float> cumulative_;
  std::vector<float> bezierTimes_;
  float length_ = 0.0f;
  bool closed_ = false;
  Bounds bounds_;
  std::uint64_t id_ = 0;
};

}  // namespace engine
