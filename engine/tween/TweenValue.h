/*
 * Converts between typed values and the plain float lanes on which the step code does its
 * arithmetic. Pack writes just the components a type has and Unpack reads them back in the same
 * order, so a round trip keeps the value. The kind tag lets code that holds only floats pick the
 * matching specialization again.
 */
#pragma once
// The value types a tween can animate, and how each one is packed into the four floats a tween
// keeps per value.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// StartTween and ApplyEased switch on this at run time, so a new kind needs a case in both besides
// its TweenValue specialization.
enum class TweenValueKind : std::uint8_t { Float, Vector2, Vector3, Vector4, Color, Quaternion };

template <class T>
struct TweenValue;  // only the types below can be tweened

template <>
struct TweenValue<float> {
  static constexpr TweenValueKind kind = TweenValueKind::Float;
  // Leaves out[1] to out[3] untouched, so StartTween and AddGrowth zero their arrays first; their
  // loops run over all four lanes.
  static void Pack(float v, float* out) { out[0] = v; }
  static float Unpack(const float* in) { return in[0]; }
};
template <>
struct TweenValue<Vector2> {
  static constexpr TweenValueKind kind = TweenValueKind::Vector2;
  static void Pack(const Vector2& v, float* out) { out[0] = v.x; out[1] = v.y; }
  static Vector2 Unpack(const float* in) { return {in[0], in[1]}; }
};
template <>
struct TweenValue<Vector3> {
  static constexpr TweenValueKind kind = TweenValueKind::Vector3;
  static void Pack(const Vector3& v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; }
  static Vector3 Unpack(const float* in) { return {in[0], in[1], in[2]}; }
};
template <>
struct TweenValue<Vector4> {
  static constexpr TweenValueKind kind = TweenValueKind::Vector4;
  static void Pack(const Vector4& v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; out[3] = v.w; }
  static Vector4 Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};
template <>
struct TweenValue<Color> {
  static constexpr TweenValueKind kind = TweenValueKind::Color;
  static void Pack(const Color& v, float* out) { out[0] = v.r; out[1] = v.g; out[2] = v.b; out[3] = v.a; }
  static Color Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};
// Packed without normalizing. A To tween keeps the end rotation itself, not end minus start,
// because the step slerps between the two.
template <>
struct TweenValue<Quaternion> {
  static constexpr TweenValueKind kind = TweenValueKind::Quaternion;
  static void Pack(const Quaternion& v, float* out) { out[0] = v.x; out[1] = v.y; out[2] = v.z; out[3] = v.w; }
  static Quaternion Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

}  // namespace engine
