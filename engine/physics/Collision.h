#pragma once
// What a contact listener is told about a solid contact.

#include <span>

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact, seen from the listener's side.
struct ContactPoint {
  Vector3 point;     ///< world position, midway between the two surfaces
  Vector3 normal;    ///< unit, pointing from the other collider towards this one
  float separation;  ///< metres; negative while the shapes overlap
};

/// A solid contact between one of our colliders and another. Valid only during the callback.
struct Collision {
  Collider& collider;                       ///< the other collider
  Collider& thisCollider;                   ///< ours, the one that made the contact
  Rigidbody* rigidbody;                     ///< the other collider's body; nullptr when it is static
  Vector3 relativeVelocity;                 ///< the other body's velocity minus ours (m/s), taken before
                                            ///< the sub-step that made the contact
  std::span<const ContactPoint> contacts;   ///< empty on exit

  /// The other collider's scene object.
  GameObject& gameObject() const;
};

}  // namespace engine
