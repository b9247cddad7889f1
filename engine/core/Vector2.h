/*
 * Does component-wise arithmetic on pairs of floats held by value; apart from the compound
 * assignments, the operations return a new vector and leave their operands unchanged.
 */
#pragma once
// Two-component float vector (screen, UI and texture space).

#include <cmath>

namespace engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 One() { return {1.0f, 1.0f}; }
  static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Compares components exactly, with no tolerance, so results that differ only by rounding are
  // unequal.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Skips the square root, so compare it with a squared length: (3, 4) gives 25, where Magnitude
  // gives 5.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  /// This vector scaled to length 1, or zero when it is (nearly) zero.
  Vector2 Normalized() const {
    const float m = Magnitude();
    // The threshold keeps the division away from zero; (3, 4) has m = 5 and becomes (0.6, 0.8).
    return m > 1e-5f ? *this / m : Zero();
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  /// a + (b - a) * t with t clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // A NaN t fails both comparisons and passes through unclamped.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    // A t outside [0, 1] extrapolates: from (0, 0) to (10, 20), t = 1.5 gives (15, 30), where Lerp
    // stops at (10, 20).
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace engine
