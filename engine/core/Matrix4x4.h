#pragma once
// 4x4 float matrix, column-major storage (element (row, col) at m[col * 4 + row]), acting on
// column vectors: p' = M * p. Builders follow the left-handed, Y-up, Z-forward world.

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static constexpr Matrix4x4 Identity() { return {}; }
  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& s);
  /// Translation * rotation * scale: scales first, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  /// Perspective projection from a camera looking along +Z into GL clip space
  /// (near plane to -1, far plane to +1). fovY in degrees.
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);
  /// Orthographic projection of the given view box into GL clip space (camera looking along +Z).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);

  constexpr float& operator()(int row, int col) { return m[col * 4 + row]; }
  constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(const Vector4& v) const;
  /// Full transform of a point, with the perspective divide.
  Vector3 MultiplyPoint(const Vector3& p) const;
  /// Affine transform of a point (no divide): the fast path for TRS matrices.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  /// Transform of a direction (ignores translation).
  Vector3 MultiplyVector(const Vector3& v) const;
  /// General inverse; the identity when the matrix is singular.
  Matrix4x4 Inverse() const;
  Matrix4x4 Transposed() const;
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  bool operator==(const Matrix4x4& o) const;
};

}  // namespace engine
