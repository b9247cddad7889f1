/*
 * Links a collider to its world's physics scene: enabling adds it, disabling removes it, and
 * changes in between are forwarded. scene_ decides the path throughout; while it is null, setters
 * only store their values and queries return fallbacks.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

Collider::~Collider() {
  // Normally it left in OnDisable; queued contact events must still forget it.
  if (detail::PhysicsScene* scene = scene_ != nullptr ? scene_ : isAttached() ? detail::FindScene(world()) : nullptr) {
    scene->ColliderDeleted(*this);
  }
}

void Collider::OnEnable() {
  if (detail::PhysicsScene* scene = detail::FindScene(world())) scene->AddCollider(*this);
}

void Collider::OnDisable() {
  if (scene_ != nullptr) scene_->RemoveCollider(*this);
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  // Held in a local so that the collider rejoins the same scene, whatever RemoveCollider does to
  // scene_. The flag changes between the two calls, while the collider is out.
  detail::PhysicsScene* scene = scene_;
  // A trigger and a solid are different objects to the physics world: leave and join again.
  if (scene != nullptr) scene->RemoveCollider(*this);
  isTrigger_ = trigger;
  if (scene != nullptr) scene->AddCollider(*this);
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  GeometryChanged();
}

void Collider::GeometryChanged(bool remake) {
  // Outside a scene nothing needs refitting, which also lets constructors use the setters.
  if (scene_ != nullptr) scene_->ColliderChanged(*this, remake);
}

Rigidbody* Collider::attachedRigidbody() const { return scene_ != nullptr ? scene_->AttachedBody(*this) : nullptr; }

std::uint32_t Collider::id() const { return scene_ != nullptr ? scene_->ColliderId(*this) : 0; }

Bounds Collider::bounds() const {
  Vector3 min, max;
  if (scene_ != nullptr && scene_->ColliderBounds(*this, min, max)) {
    Bounds b;
    b.SetMinMax(min, max);
    return b;
  }
  return Bounds(transform().position(), Vector3::Zero());
}

GameObject& Collision::gameObject() const { return collider.gameObject(); }

}  // namespace engine
