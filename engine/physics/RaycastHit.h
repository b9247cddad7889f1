#pragma once
// The closest hit of a ray or sphere cast.

#include "engine/core/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
  Vector3 point;                   ///< world position of the hit on the collider's surface
  Vector3 normal;                  ///< unit surface normal at the hit, facing the caster
  float distance = 0.0f;           ///< metres travelled along the direction until the hit
  Collider* collider = nullptr;    ///< the collider hit
  Rigidbody* rigidbody = nullptr;  ///< its body, nullptr when static
};

}  // namespace engine
