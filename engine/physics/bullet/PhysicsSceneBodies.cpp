// Building bodies, static objects and joints from the records, and the body operations.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine::detail {
namespace {

// Fits use the size of the scale alone, so a mirrored object with scale (-2, 1, 1) gets the same
// shape as one with (2, 1, 1).
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Bullet multiplies velocity changes by these factors, so 0 freezes an axis and 1 leaves it free:
// freezing y alone gives (1, 0, 1).
btVector3 AxisFactors(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y, RigidbodyConstraints z) {
  return {HasAll(c, x) ? 0.0f : 1.0f, HasAll(c, y) ? 0.0f : 1.0f, HasAll(c, z) ? 0.0f : 1.0f};
}

// The joint's axes in its object's space: x = twist axis, y = swing axis, z = their cross.
Quaternion JointBasis(const Joint& joint) {
  const auto* character = dynamic_cast<const CharacterJoint*>(&joint);
  // Joints without axes of their own keep their object's axes.
  if (character == nullptr) return Quaternion::Identity();
  Vector3 x = character->axis().Normalized();
  if (x == Vector3::Zero()) x = Vector3::Right();
  // The swing axis is made perpendicular to the twist axis, so the caller's two axes need not be
  // at right angles. When they are parallel, or the swing axis is zero, nothing remains and the
  // fallback below picks one.
  Vector3 y = Vector3::ProjectOnPlane(character->swingAxis(), x).Normalized();
  if (y == Vector3::Zero()) {
    // Up serves unless the twist axis lies close to it, where its projection would be too short to
    // trust. With x = (0, 1, 0) Forward is taken instead, which gives y = (0, 0, 1).
    y = Vector3::ProjectOnPlane(std::fabs(x.y) < 0.9f ? Vector3::Up() : Vector3::Forward(), x).Normalized();
  }
  const Vector3 z = Vector3::Cross(x, y);
  // btMatrix3x3 takes its arguments row by row, so the three axes end up as columns and the
  // rotation carries the unit x axis onto the twist axis.
  const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
  btQuaternion q;
  m.getRotation(q);
  return FromBt(q);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Flushing queued changes

void PhysicsScene::Flush() {
  if (!dirty_) return;
  // The three loops depend on their order: colliders mark and queue their bodies, RebuildBody
  // queues the joints it takes down, and BuildJoint needs both bodies already in the world.
  for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
    const int slot = dirtyColliders_[i];
    ColliderRecord& rec = ColliderSlot(slot);  // freed since it was queued: skipped
    // Cleared before the check for a freed slot, so that a later user of the slot can be queued
    // again.
    rec.queued = false;
    if (rec.collider == nullptr) continue;
    // A body's collider is not touched here. A missing shape may change which children the body
    // has and so needs a full rebuild, while new dimensions or poses need just a refit.
    if (rec.body >= 0) {
      BodyRecord& b = LiveBody(rec.body);
      (rec.needsShape ? b.needsRebuild : b.needsRefit) = true;
      QueueBody(rec.body);
      continue;
    }
    if (rec.needsShape) {
      // The Bullet object points at the shape without owning it, so it leaves the world before the
      // shape is replaced. PlaceStatic puts it back.
      RemoveOwnObject(rec);
      BuildColliderShape(slot);
    }
    PlaceStatic(LiveCollider(slot));
  }
  dirtyColliders_.clear();
  for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
    const int slot = dirtyBodies_[i];
    BodyRecord& b = BodySlot(slot);  // freed since it was queued: skipped
    b.queued = false;
    if (b.rigidbody == nullptr) continue;
    // A rebuild includes all a refit does and clears both flags, so a body marked for both is done
    // once.
    if (b.needsRebuild) {
      RebuildBody(slot);
    } else if (b.needsRefit) {
      RefitBody(slot);
    }
  }
  dirtyBodies_.clear();
  for (std::size_t i = 0; i < dirtyJoints_.size(); ++i) {
    const int slot = dirtyJoints_[i];
    JointRecord& j = JointSlot(slot);  // freed since it was queued: skipped
    j.queued = false;
    // A joint that still has its constraint is left as it is. One that BuildJoint turns down stays
    // without a constraint until something queues it again.
    if (j.joint != nullptr && !j.constraint) BuildJoint(slot);
  }
  dirtyJoints_.clear();
  if (bodyOrderDirty_) SortBodyOrder();
  // Cleared last, because the loops above queue bodies and joints themselves.
  dirty_ = false;
}

// ---------------------------------------------------------------------------------------------
// Static colliders and triggers: objects of their own

void PhysicsScene::PlaceStatic(ColliderRecord& rec) {
  Transform& t = rec.collider->transform();
  // A collider may have no shape. Its object then leaves the world but is kept for when a shape
  // exists again.
  if (!rec.shape) {
    RemoveOwnObject(rec);
    return;
  }
  const Vector3 scale = Abs(t.lossyScale());
  if (rec.needsFit || !(scale == rec.fittedScale)) FitCollider(rec, scale);
  // A btTransform carries no scale: the scale went into the shape, and TransformPoint applies it
  // to the centre's offset.
  const btTransform pose(ToBt(t.rotation()), ToBt(t.TransformPoint(rec.collider->center())));
  if (!rec.object) {
    rec.object = std::make_unique<btCollisionObject>();
    rec.object->setCollisionShape(rec.shape.get());
  }
  rec.object->setWorldTransform(pose);
  // An object already in the world stays there and has just its bounding box refreshed, which
  // keeps its contacts. A new one must have its pose before it is added, since Bullet computes its
  // box at that moment.
  if (rec.inWorld) {
    dynamics_->updateSingleAabb(rec.object.get());
  } else {
    AddOwnObject(rec);
  }
}

// Does nothing when the object is already in the world or lacks its object or shape, so callers
// need not check first.
void PhysicsScene::AddOwnObject(ColliderRecord& rec) {
  if (rec.inWorld || !rec.object || !rec.shape) return;
  btCollisionObject& o = *rec.object;
  int flags = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  // A body's trigger moves with the body and so counts as kinematic; an object without a body is
  // static.
  flags |= rec.body >= 0 ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o.setCollisionFlags(flags);
  // Set again on each return to the world, because the shape may have been remade while the object
  // was out of it.
  o.setCollisionShape(rec.shape.get());
  o.setUserIndex(rec.slot);
  o.setUserIndex2(rec.body);
  // Bullet stores the group and mask with the broadphase proxy in this call, so a later change of
  // rec.layer does not reach it by itself.
  dynamics_->addCollisionObject(&o, static_cast<int>(LayerBit(rec.layer)),
                                static_cast<int>(matrix_.CollisionMask(rec.layer)));
  // Static objects sleep, so that nothing resting on them keeps the narrow phase busy; a body's
  // triggers follow it and must always look.
  o.forceActivationState(rec.body >= 0 ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  rec.inWorld = true;
}

// Takes the object out of the world but keeps it and its shape, ready for AddOwnObject.
void PhysicsScene::RemoveOwnObject(ColliderRecord& rec) {
  if (!rec.inWorld) return;
  dynamics_->removeCollisionObject(rec.object.get());
  rec.inWorld = false;
}

// ---------------------------------------------------------------------------------------------
// Bodies

btTransform PhysicsScene::BodyFrameFromObject(const BodyRecord& b) const {
  // Needs the centre of mass that LayoutBody found. That centre is in object space before scale:
  // an unrotated object at (10, 0, 0) with scale 2 and centre (1, 0, 0) gives a frame at (12, 0,
  // 0).
  const Transform& t = b.rigidbody->transform();
  const Vector3 origin = b.centerOfMass == Vector3::Zero() ? t.position() : t.TransformPoint(b.centerOfMass);
  return btTransform(ToBt(t.rotation()), ToBt(origin));
}

void PhysicsScene::AddBodyToWorld(BodyRecord& b) {
  if (b.inWorld) return;
  // A body has one group and one mask for all its children, so both are unions. A pair may pass
  // them although two particular children's layers do not meet. A body without children gets 0 for
  // both.
  LayerMask layers = 0, mask = 0;
  for (int s : b.children) {
    const int layer = LiveCollider(s).layer;
    layers |= LayerBit(layer);
    mask |= matrix_.CollisionMask(layer);
  }
  b.layers = layers;
  dynamics_->addRigidBody(b.body.get(), static_cast<int>(layers), static_cast<int>(mask));
  b.inWorld = true;
}

void PhysicsScene::RemoveBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

// Works in two passes: the first fits the shapes and finds the centre of mass, the second
// expresses poses and inertia relative to it. RebuildBody must have set children and direct
// beforehand.
void PhysicsScene::LayoutBody(BodyRecord& b) {
  Transform& t = b.rigidbody->transform();
  const Quaternion inverse = Quaternion::Inverse(t.rotation());
  b.fittedScale = Abs(t.lossyScale());

  // Fit every shape to its collider and find the volume-weighted centre.
  centerScratch_.clear();
  float totalVolume = 0.0f;
  Vector3 weighted;
  Vector3 plain;
  for (int s : b.children) {
    ColliderRecord& rec = LiveCollider(s);
    Transform& ct = rec.collider->transform();
    const Vector3 scale = Abs(ct.lossyScale());
    if (rec.needsFit || !(scale == rec.fittedScale)) FitCollider(rec, scale);
    const Vector3 world = ct.TransformPoint(rec.collider->center());
    centerScratch_.push_back(world);
    const Vector3 local = t.InverseTransformPoint(world);
    // Volume stands for mass here, as if all solids had one density: volume 1 at x = 0 and volume
    // 3 at x = 2 put the centre at 6 / 4 = 1.5.
    weighted += local * rec.volume;
    plain += local;
    totalVolume += rec.volume;
  }
  if (totalVolume > 0.0f) {
    b.centerOfMass = weighted / totalVolume;
  } else if (!b.children.empty()) {
    // When no child has a volume, each counts the same.
    b.centerOfMass = plain / static_cast<float>(b.children.size());
  } else {
    b.centerOfMass = Vector3::Zero();
  }
  // A direct shape has no child transform to hold an offset, so the body's origin must be exactly
  // the collider's centre.
  if (b.direct) b.centerOfMass = LiveCollider(b.children[0]).collider->center();
  const Vector3 com = b.centerOfMass == Vector3::Zero() ? t.position() : t.TransformPoint(b.centerOfMass);

  // Poses in the centre-of-mass frame, inertia about it.
  const float mass = b.rigidbody->mass();
  btVector3 inertia(0, 0, 0);
  float inner = 0.0f;
  for (std::size_t i = 0; i < b.children.size(); ++i) {
    ColliderRecord& rec = LiveCollider(b.children[i]);
    Transform& ct = rec.collider->transform();
    // The offset is taken in world units, scale included, and then turned into the object's axes,
    // as Bullet's child transforms have no scale.
    rec.local = btTransform(ToBt(inverse * ct.rotation()), ToBt(inverse * (centerScratch_[i] - com)));
    if (b.direct) rec.local.setIdentity();
    // Keeps the smallest radius above zero; a child with 0 does not take part. Radii 0.4, 0 and
    // 0.25 give 0.25.
    if (rec.innerRadius > 0.0f) inner = inner > 0.0f ? std::min(inner, rec.innerRadius) : rec.innerRadius;
    if (totalVolume <= 0.0f || rec.volume <= 0.0f) continue;
    // With mass 8 and volumes 1 and 3, the children get 2 kg and 6 kg.
    const float share = mass * rec.volume / totalVolume;
    btVector3 own;
    rec.shape->calculateLocalInertia(share, own);
    const btMatrix3x3 r(rec.local.getRotation());
    const btVector3& d = rec.local.getOrigin();
    // Each child's moments are turned into the body's axes and moved to the common centre by the
    // parallel axis theorem. A 2 kg share at (3, 0, 0) adds 0 about x and 18 about y and z. Just
    // the diagonal is kept, as a btRigidBody takes three principal moments.
    for (int k = 0; k < 3; ++k) {
      btScalar moment = 0;
      for (int j = 0; j < 3; ++j) moment += r[k][j] * r[k][j] * own[j];
      inertia[k] += moment + share * (d.length2() - d[k] * d[k]);
    }
  }
  if (totalVolume <= 0.0f) inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
  // Stored per kilogram so that ApplyBodySettings can apply a new mass without another layout. The
  // mass must not be zero.
  b.inertiaPerKg = inertia / mass;
  b.innerRadius = inner;

  // Triggers are fitted and placed in the same frame, but add nothing to mass, centre or inertia.
  for (int s : b.triggers) {
    ColliderRecord& rec = LiveCollider(s);
    Transform& ct = rec.collider->transform();
    const Vector3 scale = Abs(ct.lossyScale());
    if (rec.needsFit || !(scale == rec.fittedScale)) FitCollider(rec, scale);
    const Vector3 world = ct.TransformPoint(rec.collider->center());
    rec.local = btTransform(ToBt(inverse * ct.rotation()), ToBt(inverse * (world - com)));
  }
}

void PhysicsScene::ApplyBodySettings(BodyRecord& b) {
  const Rigidbody& rb = *b.rigidbody;
  btRigidBody& body = *b.body;
  // Bullet scales the velocity by (1 - damping)^dt: exp(-drag) gives exp(-drag × t).
  body.setDamping(1.0f - std::exp(-rb.drag()), 1.0f - std::exp(-rb.angularDrag()));
  const RigidbodyConstraints c = rb.constraints();
  body.setLinearFactor(AxisFactors(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
                                   RigidbodyConstraints::FreezePositionZ));
  body.setAngularFactor(AxisFactors(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
                                    RigidbodyConstraints::FreezeRotationZ));
  // Bullet integrates the velocity as it is: a newly frozen axis must stop at once.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  // Both kind bits are cleared first, so that a body switching between kinematic and dynamic keeps
  // no trace of its former kind. Other flags survive.
  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (rb.isKinematic()) {
    // setMassProps with mass 0 also raises Bullet's static flag. Writing the flags afterwards
    // drops it again and leaves the body kinematic, so the two calls must stay in this order.
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
    body.setCcdMotionThreshold(0);
  } else {
    body.setMassProps(rb.mass(), b.inertiaPerKg * rb.mass());
    body.setCollisionFlags(flags);
    // A body that was kinematic still has deactivation disabled, and the plain setActivationState
    // does not leave that state. Without the forced change it could not fall asleep.
    if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    // Continuous collision for bodies that move more than their thinnest half-width in a step.
    body.setCcdMotionThreshold(b.innerRadius);
    // The swept sphere is kept a little smaller than the thinnest solid. An inner radius of 0
    // makes the threshold 0 as well, which turns continuous collision off.
    body.setCcdSweptSphereRadius(0.8f * b.innerRadius);
  }
  body.setGravity(rb.useGravity() ? ToBt(gravity_) : btVector3(0, 0, 0));
  // setMassProps replaces just the local inverse moments; the world tensor, which AddTorque reads
  // for impulses, is derived from them here.
  body.updateInertiaTensor();
  b.kinematic = rb.isKinematic();
}

void PhysicsScene::RebuildBody(int slot) {
  BodyRecord& b = LiveBody(slot);
  // The body leaves the world while its shape, group and mask change, since Bullet reads these
  // when a body is added.
  RemoveBodyFromWorld(b);
  // A copy, because DestroyConstraint erases from b.joints during the loop.
  const std::vector<int> joints = b.joints;
  for (int j : joints) {
    DestroyConstraint(LiveJoint(j));
    QueueJoint(j);
  }
  // Must come before the shapes are remade below, since these objects point at them.
  for (int s : b.triggers) RemoveOwnObject(LiveCollider(s));

  auto byId = [this](int x, int y) {
    return LiveCollider(x).id < LiveCollider(y).id;
  };
  // Ordering by id makes the child order independent of the order in which colliders were
  // attached, or of which slots they reuse.
  std::sort(b.solids.begin(), b.solids.end(), byId);
  std::sort(b.triggers.begin(), b.triggers.end(), byId);
  b.children.clear();
  for (int s : b.solids) {
    ColliderRecord& rec = LiveCollider(s);
    if (rec.needsShape || !rec.shape) BuildColliderShape(s);
    // A solid whose shape could not be made stays in solids but gets no child.
    if (rec.shape) b.children.push_back(s);
  }
  for (int s : b.triggers) {
    ColliderRecord& rec = LiveCollider(s);
    if (rec.needsShape || !rec.shape) BuildColliderShape(s);
  }

  Rigidbody& rb = *b.rigidbody;
  // A lone collider on another object may be turned against the body, which just a compound child
  // transform can express.
  b.direct = b.children.size() == 1 &&
             &LiveCollider(b.children[0]).collider->gameObject() == &rb.gameObject();
  LayoutBody(b);
  while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  if (b.direct) {
    b.body->setCollisionShape(LiveCollider(b.children[0]).shape.get());
  } else {
    // Compound child i is b.children[i]; RefitBody relies on this when it updates the poses by
    // index.
    for (int s : b.children) {
      const ColliderRecord& rec = LiveCollider(s);
      b.compound->addChildShape(rec.local, rec.shape.get());
    }
    b.body->setCollisionShape(b.compound.get());
  }

  // Needs the inertia and inner radius from LayoutBody, and must precede AddBodyToWorld, because
  // Bullet sorts bodies into static and non-static as they are added.
  ApplyBodySettings(b);
  const btTransform frame = BodyFrameFromObject(b);
  b.body->setWorldTransform(frame);
  // Bullet derives a kinematic body's velocity from the difference between these two transforms,
  // so setting one alone would look like a sudden move.
  b.body->setInterpolationWorldTransform(frame);
  AddBodyToWorld(b);
  if (!b.kinematic) b.body->activate(true);

  // Triggers come last, as their world pose is the new body frame times their local pose.
  for (int s : b.triggers) {
    ColliderRecord& rec = LiveCollider(s);
    if (!rec.shape) continue;
    if (!rec.object) rec.object = std::make_unique<btCollisionObject>();
    rec.object->setWorldTransform(frame * rec.local);
    rec.object->setInterpolationWorldTransform(frame * rec.local);
    AddOwnObject(rec);
  }
  b.needsRebuild = false;
  b.needsRefit = false;
}

// Changes the body while it stays in the world, so contacts and constraints survive. It holds just
// as long as the set of children is the same; otherwise RebuildBody is needed.
void PhysicsScene::RefitBody(int slot) {
  BodyRecord& b = LiveBody(slot);
  b.needsRefit = false;
  if (!b.body) return;
  LayoutBody(b);
  if (!b.direct && !b.children.empty()) {
    for (std::size_t i = 0; i < b.children.size(); ++i) {
      // The false puts off the compound's bounds, which are then computed once after the loop
      // rather than for each child.
      b.compound->updateChildTransform(static_cast<int>(i), LiveCollider(b.children[i]).local,
                                       false);
    }
    b.compound->recalculateLocalAabb();
  }
  ApplyBodySettings(b);
  const btTransform frame = BodyFrameFromObject(b);
  if (b.kinematic) {
    // Swept there in the next step, like any move of a kinematic body.
    b.hasTarget = true;
    b.target = frame;
  } else {
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    b.body->activate(true);
  }
  if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
  // Joint frames are relative to the centre of mass, which LayoutBody may have moved.
  for (int j : b.joints) UpdateJointFrames(j);
}

// ---------------------------------------------------------------------------------------------
// Joints

bool PhysicsScene::JointFrames(const JointRecord& j, btTransform& frameA, btTransform& frameB) const {
  const Joint& joint = *j.joint;
  const BodyRecord& a = LiveBody(j.bodyA);
  const Transform& ta = a.rigidbody->transform();
  const Quaternion basis = JointBasis(joint);
  Quaternion basisA = basis;
  if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
    // Bullet's twist range is symmetric: turn frame A to the middle of ours.
    basisA = basis * Quaternion::AngleAxis(0.5f * (character->lowTwistLimit() + character->highTwistLimit()),
                                           Vector3::Right());
  }
  const Vector3 comA = ta.TransformPoint(a.centerOfMass);
  // The anchor is measured from the centre of mass, scale included. With scale 2, anchor (0, 1, 0)
  // and centre (0, 0.5, 0), the offset is (0, 2, 0) - (0, 1, 0) = (0, 1, 0).
  frameA = btTransform(ToBt(basisA), ToBt(Quaternion::Inverse(ta.rotation()) * (ta.TransformPoint(joint.anchor_) - comA)));
  // Built from the unshifted basis: turning both frames to the middle of the twist range would
  // cancel the shift.
  const Quaternion rotationB = joint.connectedRotation_ * basis;
  if (j.bodyB >= 0) {
    const BodyRecord& b = LiveBody(j.bodyB);
    const Transform& tb = b.rigidbody->transform();
    const Vector3 comB = tb.TransformPoint(b.centerOfMass);
    frameB = btTransform(ToBt(rotationB),
                         ToBt(Quaternion::Inverse(tb.rotation()) * (tb.TransformPoint(joint.connectedAnchor_) - comB)));
  } else {
    // Without a second body the connected anchor and rotation are used as world coordinates.
    frameB = btTransform(ToBt(rotationB), ToBt(joint.connectedAnchor_));
  }
  return true;
}

// Returns without a constraint, and without an error, while either body is missing, not in the
// world or of another scene, or when the joint connects a body to itself.
void PhysicsScene::BuildJoint(int slot) {
  JointRecord& j = LiveJoint(slot);
  Joint& joint = *j.joint;
  Rigidbody* own = nullptr;
  for (const auto& c : joint.gameObject().components()) {
    auto* rb = dynamic_cast<Rigidbody*>(c.get());
    if (rb != nullptr && rb->scene_ == this) {
      own = rb;
      break;
    }
  }
  Rigidbody* other = joint.connected_;
  if (own == nullptr || other == own) return;
  if (other != nullptr && other->scene_ != this) return;
  BodyRecord& a = RecordOf(*own);
  if (!a.inWorld) return;
  if (other != nullptr && !RecordOf(*other).inWorld) return;

  if (!joint.measured_) joint.Remeasure();
  // Set before JointFrames, which finds the bodies through these slots.
  j.bodyA = own->slot_;
  j.bodyB = other != nullptr ? other->slot_ : -1;
  btTransform frameA, frameB;
  JointFrames(j, frameA, frameB);
  btRigidBody& bodyB = other != nullptr ? *RecordOf(*other).body
                                        : btTypedConstraint::getFixedBody();
  if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
    // The twist span is half the width of the range and completes the turn JointFrames gave frame
    // A: limits of -20 and 70 degrees become 45 either side of 25.
    auto cone = std::make_unique<btConeTwistConstraint>(*a.body, bodyB, frameA, frameB);
    // Bullet's swing span 1 turns about the frame's z axis, span 2 about its y (the swing axis).
    cone->setLimit(character->swing2Limit() * Mathf::Deg2Rad, character->swing1Limit() * Mathf::Deg2Rad,
                   0.5f * (character->highTwistLimit() - character->lowTwistLimit()) * Mathf::Deg2Rad);
    j.constraint = std::move(cone);
  } else {
    j.constraint = std::make_unique<btFixedConstraint>(*a.body, bodyB, frameA, frameB);
  }
  const bool ignoreEachOther = other != nullptr && !joint.enableCollision_;
  dynamics_->addConstraint(j.constraint.get(), ignoreEachOther);
  if (ignoreEachOther) {
    // Contacts found before the joint existed would otherwise linger in the pair cache.
    btOverlappingPairCache* pairs = broadphase_->getOverlappingPairCache();
    pairs->cleanProxyFromPairs(a.body->getBroadphaseHandle(), dispatcher_.get());
  }
  // The slot is listed with both bodies, so that a rebuild or refit of either one finds the joint.
  // DestroyConstraint undoes this.
  a.joints.push_back(slot);
  a.body->activate(true);
  if (other != nullptr) {
    BodyRecord& b = RecordOf(*other);
    b.joints.push_back(slot);
    b.body->activate(true);
  }
}

void PhysicsScene::UpdateJointFrames(int slot) {
  JointRecord& j = LiveJoint(slot);
  if (!j.constraint) return;
  btTransform frameA, frameB;
  JointFrames(j, frameA, frameB);
  if (auto* cone = dynamic_cast<btConeTwistConstraint*>(j.constraint.get())) {
    cone->setFrames(frameA, frameB);
  } else if (auto* fixed = dynamic_cast<btGeneric6DofSpring2Constraint*>(j.constraint.get())) {
    // btFixedConstraint derives from this class, so fixed joints are updated here.
    fixed->setFrames(frameA, frameB);
  }
}

void PhysicsScene::DestroyConstraint(JointRecord& j) {
  if (!j.constraint) return;
  // The slot is worked out from the record's address, so j must be the element inside joints_ and
  // not a copy.
  const int slot = static_cast<int>(&j - joints_.data());
  // The world keeps a plain pointer to the constraint, so it is removed there before being freed
  // below. The bodies it acts on must still hold their slots.
  dynamics_->removeConstraint(j.constraint.get());
  for (int body : {j.bodyA, j.bodyB}) {
    if (body < 0) continue;
    auto& list = LiveBody(body).joints;
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
  }
  j.constraint.reset();
  j.bodyA = j.bodyB = -1;
}

// The joints are queued again, and the next Flush rebuilds those whose bodies are then in the
// world.
void PhysicsScene::DetachBodyJoints(BodyRecord& b) {
  const std::vector<int> joints = b.joints;
  for (int j : joints) {
    DestroyConstraint(LiveJoint(j));
    QueueJoint(j);
  }
}

// ---------------------------------------------------------------------------------------------
// Body operations

Vector3 PhysicsScene::Velocity(const Rigidbody& body) const {
  return FromBt(RecordOf(body).body->getLinearVelocity());
}

void PhysicsScene::SetVelocity(Rigidbody& body, const Vector3& velocity) {
  BodyRecord& b = RecordOf(body);
  if (body.isKinematic()) return;
  // The factor removes any part along a frozen axis, since Bullet would integrate it as given.
  b.body->setLinearVelocity(ToBt(velocity) * b.body->getLinearFactor());
  b.body->activate(true);
}

Vector3 PhysicsScene::AngularVelocity(const Rigidbody& body) const {
  return FromBt(RecordOf(body).body->getAngularVelocity());
}

void PhysicsScene::SetAngularVelocity(Rigidbody& body, const Vector3& velocity) {
  BodyRecord& b = RecordOf(body);
  if (body.isKinematic()) return;
  b.body->setAngularVelocity(ToBt(velocity) * b.body->getAngularFactor());
  b.body->activate(true);
}

// The first two modes collect a force for the step, the other two change the velocity at once. For
// mass 2 and a value of 10, Force adds 10 N, Acceleration 20 N, Impulse 5 m/s and VelocityChange
// 10 m/s.
void PhysicsScene::AddForce(Rigidbody& body, const Vector3& force, int mode) {
  if (body.isKinematic()) return;
  BodyRecord& b = RecordOf(body);
  btRigidBody& rb = *b.body;
  const btVector3 f = ToBt(force);
  switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
      // Kept in the record, because SingleStep clears Bullet's own forces after each sub-step.
      b.force += f;
      b.hasForce = true;
      break;
    case ForceMode::Acceleration:
      b.force += f * body.mass();
      b.hasForce = true;
      break;
    case ForceMode::Impulse:
      rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor() / body.mass());
      break;
    case ForceMode::VelocityChange:
      rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
      break;
  }
  rb.activate(true);
}

void PhysicsScene::AddTorque(Rigidbody& body, const Vector3& torque, int mode) {
  if (body.isKinematic()) return;
  Flush();  // the inertia depends on the colliders
  BodyRecord& b = RecordOf(body);
  btRigidBody& rb = *b.body;
  const btVector3 t = ToBt(torque);
  // World inertia from the local moments (an infinite moment, 0 inverse, takes no torque).
  auto worldInertia = [&rb](const btVector3& v) {
    const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
    // A vector times a rotation matrix equals the transpose times the vector, which is the inverse
    // rotation.
    btVector3 local = v * basis;  // into body space
    const btVector3& inv = rb.getInvInertiaDiagLocal();
    // Dividing by the inverse moment multiplies by the moment: an inverse of 0.5 and an
    // acceleration of 3 give a torque of 6.
    for (int k = 0; k < 3; ++k) local[k] = inv[k] != 0 ? local[k] / inv[k] : 0;
    return basis * local;
  };
  switch (static_cast<ForceMode>(mode)) {
    case ForceMode::Force:
      b.torque += t;
      b.hasForce = true;
      break;
    case ForceMode::Acceleration:
      b.torque += worldInertia(t);
      b.hasForce = true;
      break;
    case ForceMode::Impulse:
      rb.setAngularVelocity(rb.getAngularVelocity() + (rb.getInvInertiaTensorWorld() * t) * rb.getAngularFactor());
      break;
    case ForceMode::VelocityChange:
      rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
      break;
  }
  rb.activate(true);
}

bool PhysicsScene::IsSleeping(const Rigidbody& body) const {
  const BodyRecord& b = RecordOf(body);
  // A body that is kinematic or out of the world counts as awake.
  return !b.kinematic && b.inWorld && b.body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsScene::Sleep(Rigidbody& body) {
  BodyRecord& b = RecordOf(body);
  if (body.isKinematic()) return;
  // The velocities are cleared so that a later wake-up starts from rest.
  b.body->setLinearVelocity(btVector3(0, 0, 0));
  b.body->setAngularVelocity(btVector3(0, 0, 0));
  b.body->setActivationState(ISLAND_SLEEPING);
}

void PhysicsScene::WakeUp(Rigidbody& body) {
  BodyRecord& b = RecordOf(body);
  if (!body.isKinematic()) b.body->activate(true);
}

void PhysicsScene::MovePosition(Rigidbody& body, const Vector3& position) {
  BodyRecord& b = RecordOf(body);
  // Just noted for the step; a second call before then replaces the first. Position and rotation
  // have separate flags, so either can be moved alone.
  b.hasMovePosition = true;
  b.movePosition = position;
}

void PhysicsScene::MoveRotation(Rigidbody& body, const Quaternion& rotation) {
  BodyRecord& b = RecordOf(body);
  b.hasMoveRotation = true;
  b.moveRotation = rotation;
}

Vector3 PhysicsScene::WorldCenterOfMass(const Rigidbody& body) {
  // Collider changes still in the queue may move the centre of mass, so they are applied first.
  Flush();
  const BodyRecord& b = RecordOf(body);
  // Uses the object's transform rather than Bullet's pose, so a move made by code shows at once.
  return b.rigidbody->transform().TransformPoint(b.centerOfMass);
}

}  // namespace engine::detail
