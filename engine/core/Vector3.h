/*
 * Provides vector arithmetic as a plain value type: operators and helpers return new vectors,
 * while the compound assignments change the object in place. Functions that divide by a length
 * first test for tiny or zero input and return a defined result, whereas the division operators
 * leave that check to the caller. The rest build on Dot, Cross and the two magnitudes.
 */
#pragma once
// Three-component float vector in world space: left-handed, X right, Y up, Z forward, metres.

#include <cmath>

namespace engine {

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  // s must be non-zero for a finite result.
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(const Vector3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3& operator-=(const Vector3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr Vector3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  // Compares components exactly, so two vectors that differ only by rounding are unequal.
  constexpr bool operator==(const Vector3&) const = default;
  // Any index other than 0 or 1 reads z, with no range check.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root, so compare it with a squared limit: 25 for a distance of 5.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  /// This vector scaled to length 1, or zero when it is (nearly) zero.
  Vector3 Normalized() const {
    const float m = Magnitude();
    // Lengths up to 1e-5 give zero, which avoids dividing by almost nothing; callers must expect a
    // result that is not unit length.
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  /// Cross product by the usual component formula: Cross(Up, Forward) == Right.
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    // Swapping the arguments negates the result, so the order decides the direction.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
  // Works per component, so the result may equal neither input; std::fmin passes over a NaN when
  // the other value is a number.
  static Vector3 Min(const Vector3& a, const Vector3& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
  static Vector3 Max(const Vector3& a, const Vector3& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
  /// a + (b - a) * t with t clamped to [0, 1].
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return LerpUnclamped(a, b, t);
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    // A t outside [0, 1] extrapolates: from 2 to 6 with t 1.5 gives 8.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Moves current towards target by at most maxDistance.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float distance = delta.Magnitude();
    // Returning target itself lands on it exactly, without overshoot or rounding. The zero test
    // matters when maxDistance is negative, where the division below would otherwise be by zero.
    if (distance <= maxDistance || distance == 0.0f) return target;
    // From x 0 towards x 10 with maxDistance 3, this gives 10 / 10 * 3 = 3.
    return current + delta / distance * maxDistance;
  }
  /// Unsigned angle between two directions in degrees, 0 when either is zero.
  static float Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float c = Dot(from, to) / denominator;
    // Rounding can push the cosine just past 1 or -1, where std::acos would return NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * 57.29577951308232f;
  }
  /// The angle from `from` to `to` in degrees, signed by the rotation around `axis`.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    // Forward to Right around Up has cross product Up and gives +90; swapping the two gives -90. A
    // dot product of 0 keeps the angle positive.
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
  }
  static Vector3 Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = onNormal.SqrMagnitude();
    // Dividing by the squared length means onNormal need not be normalised: (3, 4, 0) onto (2, 0,
    // 0) scales it by 6 / 4 and gives (3, 0, 0).
    return sqr < 1e-15f ? Zero() : onNormal * (Dot(v, onNormal) / sqr);
  }
  // With a near-zero normal the projection is zero, so v comes back unchanged.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace engine
