#pragma once
// One cubic Bezier segment: the anchors a, d and the controls b, c.
//   B(t) = (1-t)^3 a + 3(1-t)^2 t b + 3(1-t) t^2 c + t^3 d,  t in [0, 1]
// Small pure functions used by BezierPath and VertexPath; usable on their own.

#include "engine/core/Bounds.h"
#include "engine/core/Vector3.h"

namespace engine::CubicBezier {

/// The point at t.
constexpr Vector3 Point(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
  const float u = 1.0f - t;
  return a * (u * u * u) + b * (3.0f * u * u * t) + c * (3.0f * u * t * t) + d * (t * t * t);
}

/// The first derivative at t (the tangent, not normalised).
constexpr Vector3 Derivative(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
  const float u = 1.0f - t;
  return (b - a) * (3.0f * u * u) + (c - b) * (6.0f * u * t) + (d - c) * (3.0f * t * t);
}

/// The unit tangent at t. Where the derivative vanishes (a control on its anchor) it falls back
/// to the direction towards the next distinct control point, then to the chord a -> d.
Vector3 Tangent(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t);

/// The tight axis-aligned box of the segment (the anchors and the derivative's roots).
Bounds SegmentBounds(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

/// A length estimate between the chord and the control polygon (exact for a straight segment).
float EstimatedLength(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

/// The sum of the turning angles of the control polygon in degrees: an upper bound of how much
/// the tangent turns along the segment.
float ControlPolygonTurning(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);

/// Splits the segment at t (de Casteljau): out[0..3] is the part before t, out[3..6] the part
/// after it; out[3] is the point at t.
void Split(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t, Vector3 out[7]);

/// The parameter of the segment point closest to p (a sampled search refined by bisection).
float ClosestTime(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& p);

}  // namespace engine::CubicBezier
