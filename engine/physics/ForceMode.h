#pragma once
// How Rigidbody::AddForce and AddTorque interpret their vector, and the per-axis locks of a body.

#include <cstdint>

namespace engine {

/// Force and torque modes. Force and Acceleration act over the next PhysicsWorld::Step (every
/// sub-step of it); Impulse and VelocityChange change the velocity at once.
enum class ForceMode : std::uint8_t {
  Force,           ///< newtons (N·m for torque), scaled by the body's mass (inertia)
  Acceleration,    ///< m/s² (rad/s² for torque), whatever the mass
  Impulse,         ///< N·s (N·m·s): the velocity changes by impulse / mass
  VelocityChange,  ///< m/s (rad/s): the velocity changes by exactly this, whatever the mass
};

/// Axes along or about which a dynamic body may not move (world axes). Combine with |.
enum class RigidbodyConstraints : std::uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
/// Whether every flag of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints value, RigidbodyConstraints flags) { return (value & flags) == flags; }

}  // namespace engine
