#include "engine/tween/ShakeOffset.h"

#include <cmath>

#include "engine/core/Quaternion.h"

namespace engine {
namespace {

std::uint64_t Mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A small generator seeded per waypoint, so waypoints need no state.
struct Draw {
  std::uint64_t state;
  float Next() {  // [0, 1)
    state = Mix(state);
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  Vector3 UnitVector() {
    const float z = Next() * 2.0f - 1.0f;
    const float angle = Next() * 6.28318530718f;
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
  }
};

// Keeps a direction inside the axes that shake at all, so that a one-axis shake keeps its full
// strength instead of losing most of it to the silent axes.
Vector3 Restrict(Vector3 v, const Vector3& strength) {
  if (strength.x == 0.0f) v.x = 0.0f;
  if (strength.y == 0.0f) v.y = 0.0f;
  if (strength.z == 0.0f) v.z = 0.0f;
  return v.Normalized();
}

Vector3 Waypoint(const ShakeParams& p, std::int32_t i) {
  if (i <= 0 || i >= p.segments) return Vector3::Zero();
  const std::uint64_t base = static_cast<std::uint64_t>(p.seed) << 32;
  Draw first{base};
  Vector3 direction = Restrict(first.UnitVector(), p.strength);
  if (direction.SqrMagnitude() == 0.0f) direction = Restrict(Vector3::One(), p.strength);
  // Each waypoint lies roughly opposite the previous one: alternate the sign and turn by up to
  // `randomness` degrees about a random axis.
  Draw draw{base | static_cast<std::uint32_t>(i)};
  const float angle = (draw.Next() * 2.0f - 1.0f) * p.randomness;
  const Vector3 axis = draw.UnitVector();
  const Vector3 turned = Restrict(Quaternion::AngleAxis(angle, axis) * direction, p.strength);
  if (turned.SqrMagnitude() > 0.0f) direction = turned;
  if (i % 2 == 0) direction = -direction;
  const float size = p.fade ? static_cast<float>(p.segments - i) / static_cast<float>(p.segments) : 1.0f;
  return Vector3::Scale(direction, p.strength) * size;
}

}  // namespace

Vector3 ShakeOffset(const ShakeParams& p, float t) {
  if (!(t > 0.0f) || t >= 1.0f || p.segments < 1) return Vector3::Zero();
  const float x = t * static_cast<float>(p.segments);
  const auto k = static_cast<std::int32_t>(x);
  const float f = x - static_cast<float>(k);
  return Vector3::LerpUnclamped(Waypoint(p, k), Waypoint(p, k + 1), f);
}

}  // namespace engine
