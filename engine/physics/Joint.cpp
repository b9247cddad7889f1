/*
 * Keeps a joint, the body it is tied to and the physics scene consistent with one another. Setters
 * store the new value and then go through Reconfigure, which reaches the scene only while the
 * joint is in one. Clearing measured_ discards the rest pose, which Remeasure takes afresh from
 * the current transforms.
 */
#include "engine/physics/Joint.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

Joint::~Joint() {
  if (connected_ != nullptr) std::erase(connected_->connectedJoints_, this);
  if (scene_ != nullptr) scene_->RemoveJoint(*this);
}

void Joint::OnEnable() {
  if (detail::PhysicsScene* scene = detail::FindScene(world())) scene->AddJoint(*this);
}

void Joint::OnDisable() {
  if (scene_ != nullptr) scene_->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  if (body == connected_) return;
  // Leave the old body's list before connected_ is overwritten; the destructor unlists only from
  // the current body, so the old one would keep a dangling pointer.
  if (connected_ != nullptr) std::erase(connected_->connectedJoints_, this);
  connected_ = body;
  if (connected_ != nullptr) connected_->connectedJoints_.push_back(this);
  measured_ = false;
  Reconfigure();
}

void Joint::SetAnchor(const Vector3& localPoint) {
  anchor_ = localPoint;
  measured_ = false;
  Reconfigure();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  Reconfigure();
}

bool Joint::isActing() const { return scene_ != nullptr && scene_->JointActing(*this); }

void Joint::Reconfigure() {
  if (scene_ != nullptr) scene_->JointChanged(*this);
}

// With unrotated, unscaled objects at height 1 (own, anchor at the origin) and 3 (connected),
// connectedAnchor_ becomes (0, -2, 0).
void Joint::Remeasure() {
  const Transform& own = transform();
  const Vector3 anchorWorld = own.TransformPoint(anchor_);
  if (connected_ != nullptr) {
    const Transform& other = connected_->transform();
    connectedAnchor_ = other.InverseTransformPoint(anchorWorld);
    connectedRotation_ = Quaternion::Inverse(other.rotation()) * own.rotation();
  } else {
    connectedAnchor_ = anchorWorld;
    connectedRotation_ = own.rotation();
  }
  measured_ = true;
}

}  // namespace engine
