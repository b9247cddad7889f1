/*
 * Builds rotations from angles, axes or directions, blends between them, and reads them back as
 * Euler angles. The results are unit quaternions as long as the inputs are, and degenerate
 * directions fall back to the identity. A quaternion and its negation are the same rotation, so
 * the blending and measuring code looks at the sign of the dot product to take the shorter way.
 * LookRotation and FromToRotation feed on each other's special cases: the first hands parallel
 * vectors to the second, which turns to AngleAxis for opposite ones.
 */
#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  const Vector3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  // Quaternions carry half the angle: a 90 degree turn stores sin(45) along the axis and cos(45)
  // in w.
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDegrees, float yDegrees, float zDegrees) {
  const float hx = xDegrees * Mathf::Deg2Rad * 0.5f;
  const float hy = yDegrees * Mathf::Deg2Rad * 0.5f;
  const float hz = zDegrees * Mathf::Deg2Rad * 0.5f;
  const Quaternion qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quaternion qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quaternion qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  // The right-hand factor acts first: Z, then X, then Y. EulerAngles assumes this same order, so
  // the two must change together.
  return qy * qx * qz;
}

Quaternion Quaternion::Normalized() const {
  const float m = std::sqrt(x * x + y * y + z * z + w * w);
  if (m < 1e-12f) return Identity();
  return {x / m, y / m, z / m, w / m};
}

namespace {
// Quaternion from an orthonormal basis given as the columns of a rotation matrix.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
  const float m00 = right.x, m01 = up.x, m02 = forward.x;
  const float m10 = right.y, m11 = up.y, m12 = forward.y;
  const float m20 = right.z, m21 = up.z, m22 = forward.z;
  const float trace = m00 + m11 + m22;
  Quaternion q;
  // Each branch divides by s, four times the component it takes from the diagonal, and picks one
  // that is not close to zero. For a half turn about Y the diagonal is -1, 1, -1 and trace + 1 is
  // 0, so w could not serve as divisor; the m11 branch gets s = 4 and y = 1.
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}
}  // namespace

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  // up need not be a unit vector or perpendicular to forward, as only its direction across forward
  // counts; a zero up takes the fallback below.
  Vector3 r = Vector3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-10f) {
    // Up parallel to forward: turn from the current forward instead.
    return FromToRotation(Vector3::Forward(), f);
  }
  r = r.Normalized();
  // Recomputed from the other two axes, so the basis is orthonormal even when up was tilted.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) return Identity();
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  // For opposite vectors the cross product vanishes and gives no axis, so any perpendicular one is
  // used. Crossing with Right fails when a lies along X, hence the second try with Up.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and w is 1 + cos(angle), which is the half-angle
  // quaternion up to a factor. At 90 degrees both are 1, and normalising makes them 0.7071.
  return Quaternion{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
  Quaternion b = b0;
  float cosTheta = Dot(a, b);
  // Negating b keeps its rotation but brings it to the near side, so the blend takes the shorter
  // arc.
  if (cosTheta < 0.0f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Close to 1, sinTheta nears zero and the divisions below lose precision. Rotations less than
  // about 3.6 degrees apart are blended linearly instead.
  if (cosTheta > 0.9995f) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
  }
  const float theta = std::acos(std::min(cosTheta, 1.0f));
  const float sinTheta = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / sinTheta;
  const float wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// Follows the same arc as Slerp without trigonometry, but its turning speed varies along the way.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quaternion{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                    a.w + (b.w * sign - a.w) * t}
      .Normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45 * 2 = 90
  // degrees. Differences below roughly 0.16 degrees are reported as exactly 0.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Avoids dividing by zero and lands exactly on the target once Angle sees no difference.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

// X comes from an arcsine and stays within 90 degrees of level, so angles may come back in another
// form: Euler(100, 0, 0) reads as (80, 180, 180), the same rotation.
Vector3 Quaternion::EulerAngles() const {
  const Quaternion q = Normalized();
  // Elements of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
  float ex, ey, ez;
  // m12 is -sin(x); rounding can push it just past 1, where asin would return NaN.
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  ex = std::asin(sx);
  if (std::fabs(sx) < 0.99999f) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: the Z and Y turns share an axis; put it all on Y.
    ey = std::atan2(-m20, m00);
    ez = 0.0f;
  }
  auto wrap = [](float radians) {
    float d = radians * Mathf::Rad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Adding 360 to a tiny negative angle, such as -0.000001, rounds to exactly 360 in float; this
    // brings it back to 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
