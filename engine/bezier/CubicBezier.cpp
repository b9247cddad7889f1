/*
 * Evaluates and measures a single cubic segment from its four points, keeping no state between
 * calls. Bounds come from solving each axis's derivative for its turning points and evaluating the
 * curve there, while the length and turning figures read only the control polygon. The
 * closest-point search samples the curve, then narrows the interval round the best sample.
 */
#include "engine/bezier/CubicBezier.h"

#include <cmath>

namespace engine::CubicBezier {

Vector3 Tangent(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
  const Vector3 derivative = Derivative(a, b, c, d, t);
  if (derivative.SqrMagnitude() > 1e-12f) return derivative.Normalized();
  // Degenerate controls: use the control polygon from the nearer end.
  const Vector3 candidates[3] = {t < 0.5f ? b - a : d - c, c - a, d - a};
  for (const Vector3& v : candidates) {
    if (v.SqrMagnitude() > 1e-12f) return v.Normalized();
  }
  // All four points practically coincide, so there is no direction to find; a unit vector still
  // lets callers use dot products as cosines.
  return Vector3::Forward();
}

namespace {

// Roots in (0, 1) of the derivative's component: 3(1-t)^2 p + 6(1-t)t q + 3t^2 r with p = b-a,
// q = c-b, r = d-c, which is the quadratic (p - 2q + r) t^2 + 2(q - p) t + p.
int DerivativeRoots(float a, float b, float c, float d, float roots[2]) {
  const float p = b - a, q = c - b, r = d - c;
  const float qa = p - 2.0f * q + r, qb = 2.0f * (q - p), qc = p;
  int count = 0;
  auto keep = [&](float t) {
    // The ends are left out because SegmentBounds already starts its box from a and d.
    if (t > 0.0f && t < 1.0f) roots[count++] = t;
  };
  // The quadratic formula would divide by a near-zero qa, so solve the linear rest. For a = 0, b =
  // c = 1, d = 0: qa = 0, qb = -2, qc = 1, giving the root 0.5, where the curve peaks at 0.75.
  if (std::fabs(qa) < 1e-9f) {
    if (std::fabs(qb) > 1e-9f) keep(-qc / qb);
    return count;
  }
  const float discriminant = qb * qb - 4.0f * qa * qc;
  if (discriminant < 0.0f) return 0;
  const float s = std::sqrt(discriminant);
  keep((-qb + s) / (2.0f * qa));
  keep((-qb - s) / (2.0f * qa));
  return count;
}

}  // namespace

Bounds SegmentBounds(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  Vector3 lo = Vector3::Min(a, d), hi = Vector3::Max(a, d);
  for (int axis = 0; axis < 3; ++axis) {
    float roots[2];
    const int count = DerivativeRoots(a[axis], b[axis], c[axis], d[axis], roots);
    for (int i = 0; i < count; ++i) {
      const Vector3 p = Point(a, b, c, d, roots[i]);
      lo = Vector3::Min(lo, p);
      hi = Vector3::Max(hi, p);
    }
  }
  Bounds bounds;
  bounds.SetMinMax(lo, hi);
  return bounds;
}

float EstimatedLength(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  const float chord = Vector3::Distance(a, d);
  const float polygon = Vector3::Distance(a, b) + Vector3::Distance(b, c) + Vector3::Distance(c, d);
  return (chord + polygon) * 0.5f;
}

float ControlPolygonTurning(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
  const Vector3 legs[3] = {b - a, c - b, d - c};
  float turning = 0.0f;
  const Vector3* previous = nullptr;
  for (const Vector3& leg : legs) {
    // A control on its anchor leaves a leg without direction; skipping it measures the turn
    // between the legs either side.
    if (leg.SqrMagnitude() < 1e-12f) continue;
    if (previous != nullptr) turning += Vector3::Angle(*previous, leg);
    previous = &leg;
  }
  return turning;
}

void Split(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t, Vector3 out[7]) {
  const Vector3 ab = Vector3::LerpUnclamped(a, b, t), bc = Vector3::LerpUnclamped(b, c, t),
                cd = Vector3::LerpUnclamped(c, d, t);
  const Vector3 abc = Vector3::LerpUnclamped(ab, bc, t), bcd = Vector3::LerpUnclamped(bc, cd, t);
  const Vector3 mid = Vector3::LerpUnclamped(abc, bcd, t);
  out[0] = a;
  out[1] = ab;
  out[2] = abc;
  out[3] = mid;
  out[4] = bcd;
  out[5] = cd;
  out[6] = d;
}

float ClosestTime(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& p) {
  constexpr int kSamples = 32;
  int best = 0;
  float bestSqr = (a - p).SqrMagnitude();
  for (int i = 1; i <= kSamples; ++i) {
    const float sqr = (Point(a, b, c, d, static_cast<float>(i) / kSamples) - p).SqrMagnitude();
    if (sqr < bestSqr) {
      bestSqr = sqr;
      best = i;
    }
  }
  // Search one sample step either side of the best, cut off at the segment's ends: best = 0 gives
  // 0 to 1/32.
  float lo = static_cast<float>(best > 0 ? best - 1 : 0) / kSamples;
  float hi = static_cast<float>(best < kSamples ? best + 1 : kSamples) / kSamples;
  // Each round drops a third of the interval, so 30 rounds shrink 1/16 to roughly 3e-7. This
  // assumes the distance has one minimum inside it.
  for (int iteration = 0; iteration < 30; ++iteration) {
    const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    if ((Point(a, b, c, d, m1) - p).SqrMagnitude() < (Point(a, b, c, d, m2) - p).SqrMagnitude()) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  return (lo + hi) * 0.5f;
}

}  // namespace engine::CubicBezier
