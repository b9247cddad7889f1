#pragma once
// Unit quaternion rotations in the left-handed, Y-up world.
//
// Euler angles are in degrees and applied Z first, then X, then Y (so Euler(x, y, z) equals
// AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)). Euler(0, 90, 0) turns Forward
// into Right.

#include "engine/core/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  /// Rotation of `degrees` around `axis` (need not be normalised).
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  /// Rotation from Euler angles in degrees, applied Z, X, Y.
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// Rotation whose forward (+Z) axis points along `forward` and whose up axis is as close to
  /// `up` as possible. Identity when `forward` is zero.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::Up());
  /// The shortest rotation turning direction `from` into direction `to`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// Spherical interpolation along the shortest arc, t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Normalised linear interpolation along the shortest arc, t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  /// Rotates `from` towards `to` by at most maxDegrees.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  /// Angle in degrees between two rotations.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

  /// Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) is this rotation.
  Vector3 EulerAngles() const;
  Quaternion Normalized() const;

  /// Composition: (a * b) rotates by b first, then by a.
  constexpr Quaternion operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
  }
  /// Rotates a vector.
  constexpr Vector3 operator*(const Vector3& v) const {
    // v + 2w(q x v) + 2 q x (q x v)
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
