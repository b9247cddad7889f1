/*
 * Turns a layout's pieces into a chain of cubic Bezier segments and samples it into frames by
 * distance. BuildTrack first walks the pieces, carrying a position and a yaw from one to the next,
 * and then samples the finished points in a second pass. Track::At looks frames up by distance and
 * depends on the samples being in rising order, with the last one's distance equal to the length.
 */
#include "tools/levelgen/Track.h"

#include <algorithm>
#include <cmath>

namespace levels {
namespace {

using engine::Vector3;

constexpr float kDegrees = 57.29577951308232f;

Vector3 Heading(float yawDegrees) {
  const float r = yawDegrees / kDegrees;
  return {std::sin(r), 0.0f, std::cos(r)};
}
// The heading of yaw + 90 degrees: yaw 0 gives +X.
Vector3 RightOf(float yawDegrees) {
  const float r = yawDegrees / kDegrees;
  return {std::cos(r), 0.0f, -std::sin(r)};
}

Vector3 Bezier(const Vector3* p, float t) {
  const float u = 1 - t;
  return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
}
Vector3 BezierTangent(const Vector3* p, float t) {
  const float u = 1 - t;
  return (p[1] - p[0]) * (3 * u * u) + (p[2] - p[1]) * (6 * u * t) + (p[3] - p[2]) * (3 * t * t);
}

// The start is not stored, as it is the end of the segment before. Segment s therefore begins at
// points[3 * s].
void AddSegment(Track& track, const Vector3& c1, const Vector3& c2, const Vector3& end) {
  track.points.push_back(c1);
  track.points.push_back(c2);
  track.points.push_back(end);
}

}  // namespace

float YawOf(const Vector3& forward) { return std::atan2(forward.x, forward.z) * kDegrees; }
float PitchOf(const Vector3& forward) {
  const float horizontal = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  // Negated because a positive turn about X tips +Z downwards: a forward of (0, 1, 1) has pitch
  // -45.
  return -std::atan2(forward.y, horizontal) * kDegrees;
}

Track BuildTrack(const Layout& layout) {
  Track track;
  Vector3 at = Vector3::Zero();
  float yaw = 0;
  track.points.push_back(at);
  std::vector<int> segmentPiece;
  for (std::size_t i = 0; i < layout.pieces.size(); ++i) {
    const Piece& piece = layout.pieces[i];
    const Vector3 d = Heading(yaw);
    if (piece.kind == PieceKind::Straight || piece.kind == PieceKind::Slope) {
      const Vector3 end = at + d * piece.length + Vector3::Up() * piece.rise;
      // Both control arms are horizontal, so a slope starts and ends level. Length 12 with rise 3
      // puts them 4 m along at height 0 and 8 m along at height 3.
      AddSegment(track, at + d * (piece.length / 3), end - d * (piece.length / 3), end);
      segmentPiece.push_back(static_cast<int>(i));
      at = end;
      continue;
    }
    // 120 degrees gives two arcs of 60. The small subtraction stops a rounding error just above a
    // multiple of 90 from adding an arc.
    const int arcs = static_cast<int>(std::ceil(std::fabs(piece.angle) / 90.0f - 1e-4f));
    const float step = piece.angle / static_cast<float>(arcs);
    const float side = piece.angle > 0 ? 1.0f : -1.0f;
    // A positive angle turns right. From the origin at yaw 0, 90 degrees with radius 10 has its
    // centre at (10, 0, 0), ends at (10, 0, 10) and uses arms of about 5.52.
    const Vector3 centre = at + RightOf(yaw) * (side * piece.radius);
    const float arm = 4.0f / 3.0f * std::tan(std::fabs(step) / kDegrees / 4.0f) * piece.radius;
    for (int a = 0; a < arcs; ++a) {
      const float next = yaw + step;
      const Vector3 end = centre - RightOf(next) * (side * piece.radius);
      AddSegment(track, at + Heading(yaw) * arm, end - Heading(next) * arm, end);
      segmentPiece.push_back(static_cast<int>(i));
      at = end;
      yaw = next;
    }
  }
  track.endYaw = yaw;

  // Sampling: fine enough for placement, checks and the preview.
  float distance = 0;
  Vector3 previous = track.points.front();
  const int segments = static_cast<int>(segmentPiece.size());
  for (int s = 0; s < segments; ++s) {
    const Vector3* p = &track.points[static_cast<std::size_t>(s) * 3];
    float chord = Vector3::Distance(p[0], p[1]) + Vector3::Distance(p[1], p[2]) + Vector3::Distance(p[2], p[3]);
    // The control polygon is never shorter than the curve, so the steps average 0.25 m or less; 10
    // m gives 40 steps.
    const int steps = std::max(4, static_cast<int>(std::ceil(chord / 0.25f)));
    // Later segments skip t = 0, which would repeat the previous segment's last sample.
    for (int k = (s == 0 ? 0 : 1); k <= steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      Frame f;
      f.position = Bezier(p, t);
      f.forward = BezierTangent(p, t).Normalized();
      f.right = Vector3(f.forward.z, 0.0f, -f.forward.x).Normalized();
      distance += Vector3::Distance(previous, f.position);
      previous = f.position;
      f.distance = distance;
      f.piece = segmentPiece[static_cast<std::size_t>(s)];
      track.samples.push_back(f);
    }
  }
  track.length = distance;
  return track;
}

Frame Track::At(float distance) const {
  if (distance <= 0) return samples.front();
  if (distance >= length) return samples.back();
  // The two returns above ensure that the search finds a sample and that it is not the first, so
  // `it - 1` exists.
  const auto it = std::lower_bound(samples.begin(), samples.end(), distance,
                                   [](const Frame& f, float d) { return f.distance < d; });
  const Frame& b = *it;
  const Frame& a = *(it - 1);
  const float span = b.distance - a.distance;
  const float t = span > 0 ? (distance - a.distance) / span : 0.0f;
  // The piece index comes from the earlier sample; the other fields are replaced below.
  Frame f = a;
  f.position = Vector3::LerpUnclamped(a.position, b.position, t);
  f.forward = Vector3::LerpUnclamped(a.forward, b.forward, t).Normalized();
  f.right = Vector3(f.forward.z, 0.0f, -f.forward.x).Normalized();
  f.distance = distance;
  return f;
}

}  // namespace levels
