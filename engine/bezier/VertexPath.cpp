#include "engine/bezier/VertexPath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/bezier/CubicBezier.h"
#include "engine/core/Mathf.h"

namespace engine {

namespace {

// Tells cursors of different vertex paths apart; only ever increases.
std::atomic<std::uint64_t> nextVertexPathId{1};

// The first guess of fine steps per segment (the sampler adapts it): enough that the tangent
// turns by a quarter of the allowed error per step on average, and never fewer than a handful.
int FineSteps(float turningDegrees, float maxAngleError) {
  const float steps = std::ceil(turningDegrees / (maxAngleError * 0.25f));
  return static_cast<int>(Mathf::Clamp(steps, 8.0f, 100000.0f));
}

// Edges walked past the best answer before a cursor's search gives up in that direction.
constexpr int kCursorSlack = 4;

}  // namespace

VertexPath::VertexPath(const BezierPath& path, const Matrix4x4& localToWorld, float maxAngleError,
                       float minVertexSpacing)
    : closed_(path.IsClosed()), id_(nextVertexPathId.fetch_add(1, std::memory_order_relaxed)) {
  if (path.NumSegments() == 0) {
    throw std::invalid_argument("A vertex path needs a Bezier path with at least one whole segment; this one has " +
                                std::to_string(path.NumPoints()) + " control points");
  }
  if (!(maxAngleError > 0.0f)) {
    throw std::invalid_argument("The vertex path's maximum angle error must be above 0 degrees, got " +
                                std::to_string(maxAngleError));
  }
  if (!(minVertexSpacing >= 0.0f)) {
    throw std::invalid_argument("The vertex path's minimum vertex spacing must not be negative, got " +
                                std::to_string(minVertexSpacing));
  }
  Sample(path, localToWorld, maxAngleError, minVertexSpacing);
  BuildFrames(path);
}

void VertexPath::Sample(const BezierPath& path, const Matrix4x4& localToWorld, float maxAngleError,
                        float minVertexSpacing) {
  const int segments = path.NumSegments();
  const float minSqr = minVertexSpacing * minVertexSpacing;
  // Turns compared by their cosines (the tangents are unit vectors).
  const float cosLimit = std::cos(maxAngleError * Mathf::Deg2Rad);
  const float cosQuarter = std::cos(maxAngleError * 0.25f * Mathf::Deg2Rad);
  const float cosSixteenth = std::cos(maxAngleError * 0.0625f * Mathf::Deg2Rad);
  auto add = [&](const Vector3& p, const Vector3& tangent, float time) {
    points_.push_back(p);
    tangents_.push_back(tangent);
    bezierTimes_.push_back(time);
  };

  Vector3 w[4];
  auto load = [&](int s) {
    path.GetPointsInSegment(s, w);
    for (Vector3& p : w) p = localToWorld.MultiplyPoint3x4(p);
  };
  load(0);
  add(w[0], CubicBezier::Tangent(w[0], w[1], w[2], w[3], 0.0f), 0.0f);

  // The previous fine sample: the candidate vertex, its direction still within the limit of the
  // last vertex's.
  Vector3 previous = w[0];
  float previousTime = 0.0f;
  int previousSegment = 0;
  Vector3 previousTangent = tangents_.back();

  for (int s = 0; s < segments; ++s) {
    load(s);
    // Adaptive fine steps: each turns the tangent by a sixteenth to a quarter of the limit.
    float t = 0.0f;
    float dt = 1.0f / static_cast<float>(FineSteps(CubicBezier::ControlPolygonTurning(w[0], w[1], w[2], w[3]), maxAngleError));
    Vector3 tangentAtT = CubicBezier::Tangent(w[0], w[1], w[2], w[3], 0.0f);
    while (t < 1.0f) {
      const float next = std::min(1.0f, t + dt);
      const Vector3 tangentAtNext = CubicBezier::Tangent(w[0], w[1], w[2], w[3], next);
      const float stepCos = Vector3::Dot(tangentAtT, tangentAtNext);  // unit tangents: the turn's cosine
      if (stepCos < cosQuarter && dt > 1e-5f) {
        dt *= 0.5f;
        continue;
      }
      if (stepCos > cosSixteenth) dt = std::min(dt * 2.0f, 0.125f);
      t = next;
      tangentAtT = tangentAtNext;
      const Vector3 p = CubicBezier::Point(w[0], w[1], w[2], w[3], t);
      // A vertex is due when the curve's direction has turned by more than the limit since the
      // last vertex; then each edge spans at most that turn, and consecutive edges differ by
      // about as much.
      const Vector3 chord = p - points_.back();
      const bool due = chord.SqrMagnitude() >= minSqr && chord.SqrMagnitude() > 1e-12f &&
                       Vector3::Dot(tangents_.back(), tangentAtT) < cosLimit;
      if (due) {
        // The previous sample was still within the limit: it becomes the vertex, unless it is
        // too close to the last one, when p does.
        const Vector3 previousChord = previous - points_.back();
        if (previousChord.SqrMagnitude() >= minSqr && previousChord.SqrMagnitude() > 1e-12f) {
          add(previous, previousTangent, static_cast<float>(previousSegment) + previousTime);
        } else {
          add(p, tangentAtT, static_cast<float>(s) + t);
        }
      }
      previousTangent = tangentAtT;
      previous = p;
      previousTime = t;
      previousSegment = s;
    }
  }

  // The path's end is always a vertex: it replaces a last vertex closer than the spacing, unless
  // that is the start.
  const Vector3 end = w[3];
  const Vector3 endTangent = CubicBezier::Tangent(w[0], w[1], w[2], w[3], 1.0f);
  const float endTime = static_cast<float>(segments);
  if (points_.size() > 1 && (end - points_.back()).SqrMagnitude() < std::max(minSqr, 1e-12f)) {
    points_.back() = end;
    tangents_.back() = endTangent;
    bezierTimes_.back() = endTime;
  } else {
    add(end, endTangent, endTime);
  }

  cumulative_.resize(points_.size());
  cumulative_[0] = 0.0f;
  Vector3 lo = points_[0], hi = points_[0];
  for (std::size_t i = 1; i < points_.size(); ++i) {
    cumulative_[i] = cumulative_[i - 1] + Vector3::Distance(points_[i - 1], points_[i]);
    lo = Vector3::Min(lo, points_[i]);
    hi = Vector3::Max(hi, points_[i]);
  }
  length_ = cumulative_.back();
  bounds_.SetMinMax(lo, hi);
}

void VertexPath::BuildFrames(const BezierPath& path) {
  const std::size_t n = points_.size();
  normals_.resize(n);

  // Start from the world up made perpendicular to the first direction.
  Vector3 up = Vector3::Up();
  if (std::fabs(Vector3::Dot(up, tangents_[0])) > 0.999f) up = Vector3::Forward();
  normals_[0] = Vector3::ProjectOnPlane(up, tangents_[0]).Normalized();

  // Rotation-minimising frames by double reflection.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vector3 v1 = points_[i + 1] - points_[i];
    const float c1 = Vector3::Dot(v1, v1);
    if (c1 < 1e-12f) {
      normals_[i + 1] = normals_[i];
      continue;
    }
    const Vector3 rL = normals_[i] - v1 * (2.0f / c1 * Vector3::Dot(v1, normals_[i]));
    const Vector3 tL = tangents_[i] - v1 * (2.0f / c1 * Vector3::Dot(v1, tangents_[i]));
    const Vector3 v2 = tangents_[i + 1] - tL;
    const float c2 = Vector3::Dot(v2, v2);
    const Vector3 r = c2 < 1e-12f ? rL : rL - v2 * (2.0f / c2 * Vector3::Dot(v2, rL));
    normals_[i + 1] = Vector3::ProjectOnPlane(r, tangents_[i + 1]).Normalized();
  }

  // A closed loop: spread the frame's mismatch where the end meets the start along the length.
  if (closed_ && length_ > 0.0f) {
    const float mismatch = Vector3::SignedAngle(normals_[n - 1], normals_[0], tangents_[0]);
    for (std::size_t i = 1; i < n; ++i) {
      const float share = mismatch * (cumulative_[i] / length_);
      normals_[i] = Quaternion::AngleAxis(share, tangents_[i]) * normals_[i];
    }
  }

  // The anchors' twist, interpolated along each segment.
  const int anchors = path.NumAnchorPoints();
  bool anyAngle = false;
  for (float a : path.anchorNormalAngles()) anyAngle = anyAngle || a != 0.0f;
  if (!anyAngle) return;
  const int segments = path.NumSegments();
  for (std::size_t i = 0; i < n; ++i) {
    const int segment = std::min(static_cast<int>(bezierTimes_[i]), segments - 1);
    const float f = bezierTimes_[i] - static_cast<float>(segment);
    const float angle = Mathf::LerpUnclamped(path.GetAnchorNormalAngle(segment),
                                             path.GetAnchorNormalAngle((segment + 1) % anchors), f);
    normals_[i] = Quaternion::AngleAxis(angle, tangents_[i]) * normals_[i];
  }
}

// By distance ----------------------------------------------------------------------------------

float VertexPath::WrapDistance(float distance, EndOfPathInstruction end) const {
  if (length_ <= 0.0f) return 0.0f;
  switch (end) {
    case EndOfPathInstruction::Loop:
      return Mathf::Repeat(distance, length_);
    case EndOfPathInstruction::Reverse:
      return Mathf::PingPong(distance, length_);
    case EndOfPathInstruction::Stop:
      break;
  }
  return Mathf::Clamp(distance, 0.0f, length_);
}

VertexPath::Place VertexPath::PlaceAtDistance(float d) const {
  const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
  int edge = static_cast<int>(it - cumulative_.begin()) - 1;
  edge = Mathf::Clamp(edge, 0, NumEdges() - 1);
  const float span = cumulative_[static_cast<std::size_t>(edge) + 1] - cumulative_[static_cast<std::size_t>(edge)];
  const float t = span > 0.0f ? Mathf::Clamp01((d - cumulative_[static_cast<std::size_t>(edge)]) / span) : 0.0f;
  return {edge, t};
}

Vector3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  if (points_.size() == 1) return points_[0];
  const Place place = PlaceAtDistance(WrapDistance(distance, end));
  const std::size_t i = static_cast<std::size_t>(place.edge);
  return Vector3::LerpUnclamped(points_[i], points_[i + 1], place.t);
}

Vector3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  if (points_.size() == 1) return tangents_[0];
  const Place place = PlaceAtDistance(WrapDistance(distance, end));
  const std::size_t i = static_cast<std::size_t>(place.edge);
  const Vector3 d = Vector3::LerpUnclamped(tangents_[i], tangents_[i + 1], place.t).Normalized();
  return d == Vector3::Zero() ? tangents_[i] : d;
}

Vector3 VertexPath::GetNormalAtDistance(float distance, EndOfPathInstruction end) const {
  if (points_.size() == 1) return normals_[0];
  const Place place = PlaceAtDistance(WrapDistance(distance, end));
  const std::size_t i = static_cast<std::size_t>(place.edge);
  const Vector3 nrm = Vector3::LerpUnclamped(normals_[i], normals_[i + 1], place.t).Normalized();
  return nrm == Vector3::Zero() ? normals_[i] : nrm;
}

Quaternion VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  return Quaternion::LookRotation(GetDirectionAtDistance(distance, end), GetNormalAtDistance(distance, end));
}

// By time --------------------------------------------------------------------------------------

Vector3 VertexPath::GetPointAtTime(float time, EndOfPathInstruction end) const {
  return GetPointAtDistance(time * length_, end);
}
Vector3 VertexPath::GetDirectionAtTime(float time, EndOfPathInstruction end) const {
  return GetDirectionAtDistance(time * length_, end);
}
Vector3 VertexPath::GetNormalAtTime(float time, EndOfPathInstruction end) const {
  return GetNormalAtDistance(time * length_, end);
}
Quaternion VertexPath::GetRotationAtTime(float time, EndOfPathInstruction end) const {
  return GetRotationAtDistance(time * length_, end);
}

// Closest --------------------------------------------------------------------------------------

PathProjection VertexPath::ProjectOnEdge(const Vector3& p, int edge) const {
  const std::size_t i = static_cast<std::size_t>(edge);
  const Vector3 a = points_[i], ab = points_[i + 1] - a;
  const float lengthSqr = Vector3::Dot(ab, ab);
  const float t = lengthSqr > 0.0f ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / lengthSqr) : 0.0f;
  PathProjection result;
  result.point = a + ab * t;
  result.distance = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
  result.time = length_ > 0.0f ? result.distance / length_ : 0.0f;
  result.edge = edge;
  result.sqrDistance = (p - result.point).SqrMagnitude();
  return result;
}

PathProjection VertexPath::Project(const Vector3& worldPoint) const {
  if (points_.size() == 1) {
    return {points_[0], 0.0f, 0.0f, 0, (worldPoint - points_[0]).SqrMagnitude()};
  }
  PathProjection best = ProjectOnEdge(worldPoint, 0);
  for (int e = 1; e < NumEdges(); ++e) {
    const PathProjection candidate = ProjectOnEdge(worldPoint, e);
    if (candidate.sqrDistance < best.sqrDistance) best = candidate;
  }
  return best;
}

PathProjection VertexPath::Project(const Vector3& worldPoint, PathCursor& cursor) const {
  const int edges = NumEdges();
  if (edges < 1 || cursor.pathId != id_ || cursor.edge < 0 || cursor.edge >= edges) {
    const PathProjection full = Project(worldPoint);
    cursor.edge = full.edge;
    cursor.pathId = id_;
    return full;
  }
  PathProjection best = ProjectOnEdge(worldPoint, cursor.edge);
  // Walk each way while the answer improves, with a little slack over wiggles; a closed loop
  // walks round its seam, an open path stops at its ends. Never more than the whole path.
  for (const int step : {1, -1}) {
    int edge = best.edge;
    int slack = 0;
    for (int walked = 0; walked < edges && slack < kCursorSlack; ++walked) {
      edge += step;
      if (edge < 0 || edge >= edges) {
        if (!closed_) break;
        edge = (edge + edges) % edges;
      }
      const PathProjection candidate = ProjectOnEdge(worldPoint, edge);
      if (candidate.sqrDistance < best.sqrDistance) {
        best = candidate;
        slack = 0;
      } else {
        ++slack;
      }
    }
  }
  cursor.edge = best.edge;
  return best;
}

}  // namespace engine
