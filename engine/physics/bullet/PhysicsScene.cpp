// Registration of components, the step with its transform synchronisation, and contact delivery.

#include "engine/physics/bullet/PhysicsScene.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"

namespace engine::detail {
namespace {

// Compound children are filtered by layer one by one: the broadphase only sees whole bodies.
// Bullet offers a process-wide hook for this; it needs no state of its own, as every shape we
// make carries its scene and collider slot.
bool CompoundChildrenMeet(const btCollisionShape* a, const btCollisionShape* b) {
  // Slot numbers have meaning only within one scene, so shapes without a scene, or from two
  // different ones, are let through without a layer check.
  const auto* scene = static_cast<const PhysicsScene*>(a->getUserPointer());
  if (scene == nullptr || scene != b->getUserPointer()) return true;
  return scene->LayersMeet(a->getUserIndex(), b->getUserIndex());
}

class OverlapFilter final : public btOverlapFilterCallback {
 public:
  explicit OverlapFilter(const PhysicsScene& scene) : scene_(scene) {}
  // Each side's group must be in the other side's mask. Only then are the costlier rules of
  // PairAllowed consulted, which look at triggers and at what can move.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
      return false;
    }
    return scene_.PairAllowed(*static_cast<const btCollisionObject*>(p0->m_clientObject),
                              *static_cast<const btCollisionObject*>(p1->m_clientObject));
  }

 private:
  const PhysicsScene& scene_;
};

// Counts the ancestors, so a root has depth 0 and its grandchild 2. The body order is sorted by
// this number to handle parents before their children.
int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
  return depth;
}

// Removes the first match and keeps the order of the rest. A value that is not present is ignored.
template <class T>
void EraseValue(std::vector<T>& v, const T& value) {
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}

// Clears the scene's "delivering" flag and drops undelivered events if a callback throws.
class DeliveryGuard {
 public:
  DeliveryGuard(bool& flag, ContactTracker& tracker) : flag_(flag), tracker_(tracker) { flag_ = true; }
  // This runs after a normal delivery too, so the queue is empty again before the next step adds
  // its events.
  ~DeliveryGuard() {
    flag_ = false;
    tracker_.ClearEvents();
  }
  DeliveryGuard(const DeliveryGuard&) = delete;
  DeliveryGuard& operator=(const DeliveryGuard&) = delete;

 private:
  bool& flag_;
  ContactTracker& tracker_;
};

// Holds a flag true for a scope and resets it even when an exception leaves the scope. Without
// that, one throwing step would make every later Step call fail as nested.
class FlagGuard {
 public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

 private:
  bool& flag_;
};

}  // namespace

PhysicsScene::PhysicsScene(World& world, const PhysicsSettings& settings)
    : world_(world),
      gravity_(settings.gravity),
      fixedTimeStep_(settings.fixedTimeStep),
      maxSubSteps_(settings.maxSubSteps),
      matrix_(settings.collisionMatrix) {
  // Written as a negated comparison so that NaN is refused as well; the second test catches
  // infinity. Step divides by this value.
  if (!(fixedTimeStep_ > 0.0f) || !std::isfinite(fixedTimeStep_)) {
    throw std::logic_error("Physics fixedTimeStep must be a positive number of seconds, not " +
                           std::to_string(fixedTimeStep_));
  }
  if (maxSubSteps_ < 1) {
    throw std::logic_error("Physics maxSubSteps must be at least 1, not " + std::to_string(maxSubSteps_));
  }
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<SteppedDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Static colliders update their bounds when they move; nothing else needs refreshing.
  dynamics_->setForceUpdateAllAabbs(false);
  filter_ = std::make_unique<OverlapFilter>(*this);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  // The hook is global to the process, but each scene installs the same function, so several
  // scenes can exist side by side.
  gCompoundChildShapePairCallback = &CompoundChildrenMeet;
  gCompoundCompoundChildShapePairCallback = &CompoundChildrenMeet;

  querySphere_ = std::make_unique<btSphereShape>(btScalar(1));
  queryObject_ = std::make_unique<btCollisionObject>();
  queryObject_->setCollisionShape(querySphere_.get());
  // With -2 and -1 the query object names neither a collider nor a body, and ColliderSlotOf
  // answers -1 for it.
  queryObject_->setUserIndex(-2);
  queryObject_->setUserIndex2(-1);
  queryStack_.reserve(128);
  queryCandidates_.reserve(64);

  colliders_.reserve(512);
  bodies_.reserve(64);
  joints_.reserve(32);
  liveColliders_.reserve(512);
  bodyOrder_.reserve(64);
  dirtyColliders_.reserve(64);
  dirtyBodies_.reserve(16);
  dirtyJoints_.reserve(16);
  reattach_.reserve(8);
  movedColliders_.reserve(256);
  movedBodies_.reserve(64);
  watches_.reserve(512);
  spareWatches_.reserve(64);
  centerScratch_.reserve(16);
  flippedPoints_.reserve(16);
}

// Lets go of all components without sending exit events, as the tracker is emptied first.
// Constraints are destroyed before the bodies they refer to. Velocities are copied back to the
// components, so a body that joins another scene later carries on with them, unlike one taken out
// by RemoveBody.
PhysicsScene::~PhysicsScene() {
  detaching_ = true;
  tracker_.Reset();
  for (JointRecord& j : joints_) {
    if (j.joint == nullptr) continue;
    DestroyConstraint(j);
    j.joint->scene_ = nullptr;
    j.joint->slot_ = -1;
  }
  for (BodyRecord& b : bodies_) {
    if (b.rigidbody == nullptr) continue;
    RemoveBodyFromWorld(b);
    b.rigidbody->velocity_ = FromBt(b.body->getLinearVelocity());
    b.rigidbody->angularVelocity_ = FromBt(b.body->getAngularVelocity());
    b.rigidbody->scene_ = nullptr;
    b.rigidbody->slot_ = -1;
  }
  for (ColliderRecord& c : colliders_) {
    if (c.collider == nullptr) continue;
    RemoveOwnObject(c);
    c.collider->scene_ = nullptr;
    c.collider->slot_ = -1;
  }
  joints_.clear();
  bodies_.clear();
  colliders_.clear();
}

void PhysicsScene::AdoptExisting() {
  // Bodies first, so that colliders find their owners; joints last, to find both bodies.
  std::vector<GameObject*> objects;
  for (Transform* root : world_.roots()) {
    // A depth-first walk with its own stack. An inactive or dying object is skipped together with
    // everything below it. Children are pushed in reverse, so they are visited in their normal
    // order.
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      GameObject& o = t->gameObject();
      if (!o.activeSelf() || o.isDestroying()) continue;
      objects.push_back(&o);
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack.push_back(*it);
    }
  }
  auto adopt = [&](auto kind) {
    using T = typename decltype(kind)::type;
    for (GameObject* o : objects) {
      for (const auto& c : o->components()) {
        // The cast also finds derived types, so one pass for Collider picks up boxes, spheres,
        // capsules and meshes.
        auto* t = dynamic_cast<T*>(c.get());
        if (t != nullptr && t->enabled() && !t->isDestroying()) {
          if constexpr (std::is_same_v<T, Rigidbody>) AddBody(*t);
          if constexpr (std::is_same_v<T, Collider>) AddCollider(*t);
          if constexpr (std::is_same_v<T, Joint>) AddJoint(*t);
        }
      }
    }
  };
  adopt(std::type_identity<Rigidbody>{});
  adopt(std::type_identity<Collider>{});
  adopt(std::type_identity<Joint>{});
}

// ---------------------------------------------------------------------------------------------
// Slots and queues

int PhysicsScene::AllocCollider() {
  // Freed slots are used again before the list grows, so a slot number does not identify a
  // collider over time. Contacts use the collider's id for that reason.
  if (!freeColliders_.empty()) {
    const int slot = freeColliders_.back();
    freeColliders_.pop_back();
    return slot;
  }
  colliders_.emplace_back();
  // Room for every slot among the free ones too: removing a collider during play never grows it.
  freeColliders_.reserve(colliders_.capacity());
  return static_cast<int>(colliders_.size() - 1);
}

// Growing the list may move the records, so a reference to a body record must not be held across
// this call.
int PhysicsScene::AllocBody() {
  if (!freeBodies_.empty()) {
    const int slot = freeBodies_.back();
    freeBodies_.pop_back();
    return slot;
  }
  bodies_.emplace_back();
  return static_cast<int>(bodies_.size() - 1);
}

int PhysicsScene::AllocJoint() {
  if (!freeJoints_.empty()) {
    const int slot = freeJoints_.back();
    freeJoints_.pop_back();
    return slot;
  }
  joints_.emplace_back();
  return static_cast<int>(joints_.size() - 1);
}

void PhysicsScene::QueueCollider(int slot) {
  ColliderRecord& rec = LiveCollider(slot);
  dirty_ = true;
  // The flag keeps a slot from being listed twice while it waits, however many settings change
  // before the next flush.
  if (rec.queued) return;
  rec.queued = true;
  dirtyColliders_.push_back(slot);
}

void PhysicsScene::QueueBody(int slot) {
  BodyRecord& b = LiveBody(slot);
  dirty_ = true;
  if (b.queued) return;
  b.queued = true;
  dirtyBodies_.push_back(slot);
}

void PhysicsScene::QueueJoint(int slot) {
  JointRecord& j = LiveJoint(slot);
  dirty_ = true;
  if (j.queued) return;
  j.queued = true;
  dirtyJoints_.push_back(slot);
}

// Joints that have no constraint may have been waiting for a body that is now here, so they get
// another try. Those already built are left alone.
void PhysicsScene::QueueAllJoints() {
  for (std::size_t i = 0; i < joints_.size(); ++i)
    if (joints_[i].joint != nullptr && !joints_[i].constraint) QueueJoint(static_cast<int>(i));
}

// ---------------------------------------------------------------------------------------------
// Colliders

Rigidbody* PhysicsScene::FindOwner(const Collider& collider) const {
  // Starts at the collider's own object and goes up, so the nearest body wins. Bodies not
  // registered in this scene are passed over; RemoveBody relies on that to hand its colliders to
  // the next body up.
  for (const Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject().components()) {
      auto* rb = dynamic_cast<Rigidbody*>(c.get());
      if (rb != nullptr && rb->scene_ == this) return rb;
    }
  }
  return nullptr;
}

void PhysicsScene::CheckCanBeDynamic(const Rigidbody& body) const {
  if (body.scene_ != this) return;
  const BodyRecord& b = RecordOf(body);
  // Only solids are examined. A mesh collider used as a trigger does not take part in the body's
  // shape and does not stop it from being dynamic.
  for (int s : b.solids) {
    const Collider& c = *LiveCollider(s).collider;
    if (c.shape() == ColliderShape::Mesh) {
      throw std::logic_error("The Rigidbody of \"" + body.gameObject().name() + "\" cannot be dynamic: it holds the " +
                             "MeshCollider of \"" + c.gameObject().name() + "\" (mesh colliders are static or kinematic)");
    }
  }
}

void PhysicsScene::AddCollider(Collider& collider) {
  if (collider.scene_ != nullptr) return;
  Rigidbody* owner = FindOwner(collider);
  // Checked before a slot is taken, so a refused collider leaves the scene unchanged.
  if (owner != nullptr && !owner->isKinematic() && !collider.isTrigger() && collider.shape() == ColliderShape::Mesh) {
    throw std::logic_error("The MeshCollider of \"" + collider.gameObject().name() +
                           "\" cannot be part of the dynamic Rigidbody of \"" + owner->gameObject().name() +
                           "\" (mesh colliders are static or kinematic)");
  }
  const int slot = AllocCollider();
  // The reference is taken after the allocation, which may have moved the records.
  ColliderRecord& rec = ColliderSlot(slot);
  rec.collider = &collider;
  rec.slot = slot;
  // Every registration gets a fresh id, even for a collider that is only changing owner. Its old
  // contacts therefore end and new ones begin, instead of carrying over to the new body.
  rec.id = nextColliderId_++;
  rec.layer = collider.gameObject().layer();
  rec.trigger = collider.isTrigger();
  rec.needsShape = true;
  rec.needsFit = true;
  collider.scene_ = this;
  collider.slot_ = slot;
  liveColliders_.push_back(slot);
  ++colliderCount_;
  if (owner != nullptr) {
    rec.body = owner->slot_;
    BodyRecord& b = RecordOf(*owner);
    (rec.trigger ? b.triggers : b.solids).push_back(slot);
    // Triggers are kept apart from solids because they have Bullet objects of their own and add
    // nothing to the body's shape.
    b.needsRebuild = true;
    QueueBody(owner->slot_);
  }
  WatchCollider(slot);
  QueueCollider(slot);
}

// Separates a collider from the world and from its body but leaves its record in place;
// RemoveCollider clears that afterwards. A static collider only loses its own object. For a solid
// on a body, the order matters: the body leaves the world, lets go of the shape, and is then
// queued for a rebuild.
void PhysicsScene::DetachCollider(int slot) {
  ColliderRecord& rec = LiveCollider(slot);
  RemoveOwnObject(rec);
  if (rec.body >= 0) {
    BodyRecord& b = LiveBody(rec.body);
    if (rec.trigger) {
      EraseValue(b.triggers, slot);
    } else {
      // The body must not keep a pointer to the shape about to go: take it out of the world
      // (its old shape still alive while Bullet lets go of its pairs) and rebuild it later.
      RemoveBodyFromWorld(b);
      // A direct body uses the collider's shape as its own, so it is switched back to its compound
      // before that shape is destroyed. Otherwise the shape is one child among others and is
      // removed from the compound.
      if (b.direct) {
        b.body->setCollisionShape(b.compound.get());
        b.direct = false;
      } else if (rec.shape) {
        b.compound->removeChildShape(rec.shape.get());
      }
      EraseValue(b.solids, slot);
      b.children.clear();  // stale until the rebuild
    }
    b.needsRebuild = true;
    QueueBody(rec.body);
    rec.body = -1;
  }
}

void PhysicsScene::RemoveCollider(Collider& collider) {
  if (collider.scene_ != this) return;
  const int slot = collider.slot_;
  ColliderRecord& rec = RecordOf(collider);
  // The id and generation are copied out because resetting the record wipes them. The generation
  // goes up with each release of the slot.
  const std::uint32_t id = rec.id;
  UnwatchCollider(slot);
  DetachCollider(slot);
  const std::uint32_t generation = rec.generation;
  rec = ColliderRecord{};
  rec.generation = generation + 1;
  freeColliders_.push_back(slot);
  EraseValue(liveColliders_, slot);
  --colliderCount_;
  collider.scene_ = nullptr;
  collider.slot_ = -1;
  // This comes last because it can run exit callbacks at once, and those may change the scene
  // again. By now the collider is fully out and its slot is free.
  EndContacts(id);
}

// Removes each collider and registers it again, so that FindOwner picks its present body. A
// collider that is no longer active is only removed. Callers pass a list of their own, since the
// removal edits the lists held by the bodies.
void PhysicsScene::ReattachColliders(const std::vector<int>& slots) {
  for (int slot : slots) {
    Collider* c = ColliderSlot(slot).collider;  // an earlier one's removal may have freed it
    if (c == nullptr) continue;
    RemoveCollider(*c);
    if (c->isActiveAndEnabled() && !c->isDestroying()) AddCollider(*c);
  }
}

void PhysicsScene::ColliderChanged(Collider& collider, bool remake) {
  if (collider.scene_ != this) return;
  ColliderRecord& rec = RecordOf(collider);
  // An earlier request to remake the shape must survive a later change that needs only a refit, so
  // the flags are combined and not overwritten.
  rec.needsShape = rec.needsShape || remake;
  rec.needsFit = true;
  QueueCollider(collider.slot_);
}

void PhysicsScene::ColliderDeleted(const Collider& collider) {
  if (collider.scene_ == this) RemoveCollider(const_cast<Collider&>(collider));
  // Done even when the collider has already left the scene, since events queued before that may
  // still point to it.
  tracker_.Forget(&collider);
}

Rigidbody* PhysicsScene::AttachedBody(const Collider& collider) const {
  if (collider.scene_ != this) return nullptr;
  const int body = RecordOf(collider).body;
  return body >= 0 ? LiveBody(body).rigidbody : nullptr;
}

std::uint32_t PhysicsScene::ColliderId(const Collider& collider) const {
  return collider.scene_ == this ? RecordOf(collider).id : 0;
}

bool PhysicsScene::ColliderBounds(const Collider& collider, Vector3& min, Vector3& max) {
  if (collider.scene_ != this) return false;
  Flush();
  // Static colliders are brought up to date with their transforms, but colliders on a body keep
  // the pose of the body in the simulation. Moving such a body from code shows in its bounds after
  // the next step.
  SyncMovedColliders(false);
  const ColliderRecord& rec = RecordOf(collider);
  if (!rec.shape) return false;
  btTransform pose;
  if (rec.object) {
    pose = rec.object->getWorldTransform();
  } else if (rec.body >= 0) {
    pose = LiveBody(rec.body).body->getWorldTransform() * rec.local;
  } else {
    return false;
  }
  btVector3 lo, hi;
  rec.shape->getAabb(pose, lo, hi);
  min = FromBt(lo);
  max = FromBt(hi);
  return true;
}

bool PhysicsScene::LayersMeet(int a, int b) const {
  // Indices that name no slot have no layer to compare, so the pair is allowed.
  if (a < 0 || b < 0 || static_cast<std::size_t>(a) >= colliders_.size() ||
      static_cast<std::size_t>(b) >= colliders_.size()) {
    return true;
  }
  return matrix_.Collides(LiveCollider(a).layer, LiveCollider(b).layer);
}

// Finds which collider a Bullet object, or one child of it, stands for. A static or trigger object
// carries its slot directly. A body carries only its body slot, and the child index then selects
// from b.children: with children 4, 9 and index 1 the answer is 9. The result is -1 when nothing
// matches, and callers must test for it.
int PhysicsScene::ColliderSlotOf(const btCollisionObject& object, int childIndex) const {
  const int own = object.getUserIndex();
  if (own >= 0) {
    ORVANE_ASSERT(LiveCollider(own).object.get() == &object && "Bullet object names another collider's slot");
    return own;
  }
  const int bodySlot = object.getUserIndex2();
  if (bodySlot < 0 || own == -2) return -1;
  const BodyRecord& b = LiveBody(bodySlot);
  ORVANE_ASSERT(b.body.get() == &object && "Bullet object names another body's slot");
  if (b.children.empty()) return -1;
  // The body has a single shape and no compound around it, so the child index means nothing here.
  if (b.direct) return b.children[0];
  if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= b.children.size()) return -1;
  return b.children[static_cast<std::size_t>(childIndex)];
}

// Decides by role whether two objects can meet at all. Two static objects never do, not even if
// one is a trigger. A trigger meets anything else except its own body. Two solids need at least
// one dynamic body, so kinematic against static or kinematic is refused.
bool PhysicsScene::PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const {
  const int bodyA = a.getUserIndex2();
  const int bodyB = b.getUserIndex2();
  if (bodyA >= 0 && bodyA == bodyB) return false;  // a body's own triggers
  const bool staticA = bodyA < 0;
  const bool staticB = bodyB < 0;
  if (staticA && staticB) return false;
  const bool triggerA = a.getUserIndex() >= 0 && LiveCollider(a.getUserIndex()).trigger;
  const bool triggerB = b.getUserIndex() >= 0 && LiveCollider(b.getUserIndex()).trigger;
  if (triggerA || triggerB) return true;
  // Solids: something must be able to move in response.
  const bool dynamicA = !staticA && !LiveBody(bodyA).kinematic;
  const bool dynamicB = !staticB && !LiveBody(bodyB).kinematic;
  return dynamicA || dynamicB;
}

// ---------------------------------------------------------------------------------------------
// Bodies

void PhysicsScene::AddBody(Rigidbody& body) {
  if (body.scene_ != nullptr) return;
  std::vector<Collider*> below;
  body.gameObject().GetComponentsInChildren(below);
  if (!body.isKinematic()) {
    for (Collider* c : below) {
      // A static mesh that this body would take in is refused before a body slot is allocated.
      if (c->scene_ == this && c->shape() == ColliderShape::Mesh && !c->isTrigger() && FindOwner(*c) == nullptr) {
        throw std::logic_error("The Rigidbody of \"" + body.gameObject().name() + "\" cannot be dynamic: it would hold the " +
                               "MeshCollider of \"" + c->gameObject().name() +
                               "\" (mesh colliders are static or kinematic)");
      }
    }
  }
  const int slot = AllocBody();
  BodyRecord& b = BodySlot(slot);
  b.rigidbody = &body;
  b.compound = std::make_unique<btCompoundShape>(false, 0);
  // There is no motion state; SyncFromTransforms and WriteBack carry the poses between transforms
  // and Bullet instead.
  btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, b.compound.get(), btVector3(1, 1, 1));
  b.body = std::make_unique<btRigidBody>(info);
  // A body's object has no collider slot of its own, so the first index is -1 and the second names
  // the body. ColliderSlotOf and PairAllowed tell the two kinds apart by this.
  b.body->setUserIndex(-1);
  b.body->setUserIndex2(slot);
  // Keeps Bullet from giving the body the world's gravity, so that bodies can opt out of it. The
  // price is that SetGravity has to visit each body itself.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setLinearVelocity(ToBt(body.velocity_));
  b.body->setAngularVelocity(ToBt(body.angularVelocity_));
  b.direct = false;
  b.kinematic = body.isKinematic();
  b.needsRebuild = true;
  b.depth = Depth(body.transform());
  body.scene_ = this;
  body.slot_ = slot;
  bodyOrder_.push_back(slot);
  bodyOrderDirty_ = true;
  ++bodyCount_;
  WatchBody(slot);
  QueueBody(slot);

  // Colliders below that were static or belonged to a body further up are now this body's.
  std::vector<int> moving;
  for (Collider* c : below) {
    // Colliders under a nested body have that one as their nearest owner and stay with it. Slots
    // are collected first because reattaching changes the records.
    if (c->scene_ == this && FindOwner(*c) == &body) moving.push_back(c->slot_);
  }
  ReattachColliders(moving);
  QueueAllJoints();
}

void PhysicsScene::RemoveBody(Rigidbody& body) {
  if (body.scene_ != this) return;
  const int slot = body.slot_;
  {
    BodyRecord& b = RecordOf(body);
    DetachBodyJoints(b);
    RemoveBodyFromWorld(b);
    UnwatchBody(slot);
    // A body that is disabled and enabled again starts from rest.
    body.velocity_ = Vector3::Zero();
    body.angularVelocity_ = Vector3::Zero();
  }
  // Its colliders go to the next body up, or become static, unless they are leaving too.
  std::vector<int> owned = LiveBody(slot).solids;
  const std::vector<int>& triggers = LiveBody(slot).triggers;
  owned.insert(owned.end(), triggers.begin(), triggers.end());
  body.scene_ = nullptr;  // FindOwner must not find it any more
  ReattachColliders(owned);
  // Fetched again, since the reattachment can run exit callbacks, and a body added there may have
  // moved the records.
  BodyRecord& b = LiveBody(slot);
  const std::uint32_t generation = b.generation;
  b = BodyRecord{};
  b.generation = generation + 1;
  freeBodies_.push_back(slot);
  EraseValue(bodyOrder_, slot);
  --bodyCount_;
  body.slot_ = -1;
}

void PhysicsScene::BodyChanged(Rigidbody& body) {
  if (body.scene_ != this) return;
  BodyRecord& b = RecordOf(body);
  if (b.kinematic != body.isKinematic()) {
    // Either way the body starts from rest: a kinematic body's sweep speed is not carried over,
    // and a body let go takes the velocity that code gives it next.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.sweeping = false;
    b.kinematicMoving = false;
    b.needsRebuild = true;
    QueueBody(body.slot_);
  } else if (!b.needsRebuild) {
    // Damping, gravity, locks and mass apply in place, at once.
    ApplyBodySettings(b);
    // A sleeping body would not react to its new gravity or mass until something else woke it.
    if (!b.kinematic) b.body->activate(true);
  }
}

void PhysicsScene::BodyDeleted(const Rigidbody& body) {
  if (body.scene_ == this) RemoveBody(const_cast<Rigidbody&>(body));
  tracker_.Forget(&body);
}

// ---------------------------------------------------------------------------------------------
// Joints

void PhysicsScene::AddJoint(Joint& joint) {
  // Only registers and queues the joint. The constraint is made in a later flush, when the bodies
  // it connects may have been added too.
  if (joint.scene_ != nullptr) return;
  const int slot = AllocJoint();
  JointSlot(slot).joint = &joint;
  joint.scene_ = this;
  joint.slot_ = slot;
  QueueJoint(slot);
}

void PhysicsScene::RemoveJoint(Joint& joint) {
  if (joint.scene_ != this) return;
  const int slot = joint.slot_;
  JointRecord& j = RecordOf(joint);
  DestroyConstraint(j);
  const std::uint32_t generation = j.generation;
  j = JointRecord{};
  j.generation = generation + 1;
  freeJoints_.push_back(slot);
  joint.scene_ = nullptr;
  joint.slot_ = -1;
}

void PhysicsScene::JointChanged(Joint& joint) {
  if (joint.scene_ != this) return;
  // The old constraint goes at once, so the joint does not act with outdated settings while it
  // waits to be built again.
  DestroyConstraint(RecordOf(joint));
  QueueJoint(joint.slot_);
}

bool PhysicsScene::JointActing(const Joint& joint) {
  if (joint.scene_ != this) return false;
  Flush();  // joints are built lazily
  return RecordOf(joint).constraint != nullptr;
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsScene::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  dynamics_->setGravity(ToBt(gravity));
  for (BodyRecord& b : bodies_) {
    if (b.rigidbody == nullptr) continue;
    // Bodies that ignore gravity are set to zero explicitly. Dynamic ones are also woken, since
    // one asleep on the floor would otherwise stay there after gravity is reversed.
    b.body->setGravity(b.rigidbody->useGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    if (!b.kinematic) b.body->activate(true);
  }
}

void PhysicsScene::SetCollisionMatrix(const CollisionMatrix& matrix) {
  matrix_ = matrix;
  // New layer masks for every object: take everything out and put it back.
  for (int slot : liveColliders_) {
    ColliderRecord& rec = LiveCollider(slot);
    // Bullet reads an object's group and mask when it is added to the world, so changed layer
    // rules take effect only by taking it out and adding it again.
    if (rec.inWorld) {
      RemoveOwnObject(rec);
      QueueCollider(slot);
      if (rec.body >= 0) QueueBody(rec.body);
    }
  }
  for (int slot : bodyOrder_) {
    BodyRecord& b = LiveBody(slot);
    if (b.inWorld) {
      RemoveBodyFromWorld(b);
      b.needsRebuild = true;
      QueueBody(slot);
    }
  }
  Flush();
}

// Sorts by depth and then by slot, so the order is the same on each run. Depths 1, 0, 1 in slots
// 2, 5, 0 give the order 5, 0, 2.
void PhysicsScene::SortBodyOrder() {
  std::sort(bodyOrder_.begin(), bodyOrder_.end(), [this](int x, int y) {
    const int dx = LiveBody(x).depth;
    const int dy = LiveBody(y).depth;
    return dx != dy ? dx < dy : x < y;
  });
  bodyOrderDirty_ = false;
}

// Advances the simulation by one frame: pending changes are flushed, transforms read, sub-steps
// run, poses written back, and contacts turned into events. A zero, negative or non-finite time
// runs no sub-step, but moved bodies are still placed. Callbacks run at the very end, outside the
// stepping guard, so they may add and remove components, though not start another step.
void PhysicsScene::Step(float deltaSeconds) {
  if (delivering_) throw std::logic_error("PhysicsWorld::Step was called from inside a contact callback");
  if (stepping_) throw std::logic_error("PhysicsWorld::Step was called from inside a step");
  {
    FlagGuard guard(stepping_);
    Flush();
    const float seconds = std::isfinite(deltaSeconds) && deltaSeconds > 0.0f ? deltaSeconds : 0.0f;
    // The fewest equal sub-steps no longer than the fixed step (1% slack for timer jitter).
    int count = seconds > 0.0f ? static_cast<int>(std::ceil(seconds / (fixedTimeStep_ * 1.01f))) : 0;
    // With a fixed step of 0.02 and a frame of 0.05, 0.05 / 0.0202 is about 2.48, which gives 3
    // sub-steps of about 0.0167. A frame of 0.0201 still takes one.
    float total = seconds;
    // A long frame is cut short instead of being caught up later. With a fixed step of 0.02 and a
    // limit of 8, a frame of 1 second simulates 0.16 and drops the rest.
    if (count > maxSubSteps_) {
      count = maxSubSteps_;
      total = fixedTimeStep_ * static_cast<float>(count);
    }
    SyncFromTransforms(total);
    if (!reattach_.empty()) {
      // Colliders that changed owner were only noted during the sync. They are moved here, and the
      // flush prepares them before the first sub-step.
      const std::vector<int> moving = reattach_;
      reattach_.clear();
      ReattachColliders(moving);
      Flush();
    }
    // This clears touches and points but not the events, so exits queued by the reattachment above
    // go out with this step's own.
    tracker_.BeginStep();
    const btScalar sub = count > 0 ? btScalar(total / static_cast<float>(count)) : btScalar(0);
    for (int i = 0; i < count; ++i) RunSubStep(i, count, sub);
    for (int slot : bodyOrder_) {
      BodyRecord& b = LiveBody(slot);
      if (b.sweeping) {
        // No sub-step ran to carry the body along its sweep, so it is put at the target with zero
        // velocity.
        if (count == 0) {
          b.body->setWorldTransform(b.sweepTo);
          b.body->setInterpolationWorldTransform(b.sweepTo);
          b.sweepLinear.setZero();
          b.sweepAngular.setZero();
          b.body->setLinearVelocity(b.sweepLinear);
          b.body->setAngularVelocity(b.sweepAngular);
        }
        b.sweeping = false;
        // Remembers that the body still carries its sweep velocity. If no new target comes, the
        // next sync stops it.
        b.kinematicMoving = !b.sweepLinear.isZero() || !b.sweepAngular.isZero();
      }
      // Forces last for all sub-steps of a step. If no time passed they are kept for the next step
      // that has some.
      if (b.hasForce && count > 0) {
        b.force.setZero();
        b.torque.setZero();
        b.hasForce = false;
      }
    }
    WriteBack();
    // Without sub-steps no touches were collected, and EndStep would take every pair as ended.
    if (count > 0) {
      tracker_.EndStep();
      ++stepCount_;
    }
  }
  Deliver(0);
}

// Takes the transform changes into Bullet. Moved bodies first get a target pose, and a second pass
// then applies the targets in body order. The target is the pose of the centre of mass, which is
// where Bullet has a body's origin.
void PhysicsScene::SyncFromTransforms(float stepSeconds) {
  // Colliders first: refitting a body may move its centre of mass.
  SyncMovedColliders(true);
  // Bodies that code moved (or whose ancestors it moved): dynamic ones teleport, kinematic ones
  // get a target to sweep to.
  for (std::size_t i = 0; i < movedBodies_.size(); ++i) {
    const int slot = movedBodies_[i];
    BodyRecord& b = BodySlot(slot);  // freed since it moved: skipped
    if (b.rigidbody == nullptr || !b.moved) continue;
    b.moved = false;
    Transform& t = b.rigidbody->transform();
    // The chain of parents changed, so the watches are set up anew. The depth may differ as well,
    // which makes the body order stale.
    if (b.rechain) {
      b.rechain = false;
      UnwatchBody(slot);
      WatchBody(slot);
      const int depth = Depth(t);
      if (depth != b.depth) {
        b.depth = depth;
        bodyOrderDirty_ = true;
      }
    }
    if (!b.inWorld) continue;
    const Vector3 scale = t.lossyScale();
    // Compared by magnitude, so mirroring an axis, from 1 to -1, does not count as a new scale.
    if (!(Vector3{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)} == b.fittedScale)) RefitBody(slot);
    b.hasTarget = true;
    b.target = BodyFrameFromObject(b);
  }
  movedBodies_.clear();
  if (bodyOrderDirty_) SortBodyOrder();

  for (int slot : bodyOrder_) {
    BodyRecord& b = LiveBody(slot);
    if (!b.inWorld) continue;
    // An explicit move replaces a target taken from the transform. If only the position or only
    // the rotation was given, the transform supplies the other.
    if (b.hasMovePosition || b.hasMoveRotation) {
      const Transform& t = b.rigidbody->transform();
      const Quaternion rotation = b.hasMoveRotation ? b.moveRotation.Normalized() : t.rotation();
      const Vector3 position = b.hasMovePosition ? b.movePosition : t.position();
      // Goes from the object's origin to the centre of mass. With no rotation, scale 2 and a local
      // centre of (0, 1, 0), a move to (5, 0, 0) gives a target at (5, 2, 0).
      const Vector3 offset = rotation * Vector3::Scale(b.fittedScale, b.centerOfMass);
      b.target = btTransform(ToBt(rotation), ToBt(position + offset));
      b.hasTarget = true;
      b.hasMovePosition = b.hasMoveRotation = false;
      // The transform has not been moved by this call, so WriteBack must write it even for a
      // kinematic or sleeping body.
      b.writeBack = true;
    }
    if (!b.hasTarget) {
      // The last sweep is over and code asked for no further movement. A leftover velocity would
      // go on pushing the bodies that touch this one.
      if (b.kinematic && b.kinematicMoving) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.kinematicMoving = false;
      }
      continue;
    }
    b.hasTarget = false;
    if (b.kinematic) {
      b.sweeping = true;
      b.sweepFrom = b.body->getWorldTransform();
      b.sweepTo = b.target;
      if (stepSeconds > 0.0f) {
        // The velocity covers the whole step: 0.3 m over 0.06 s gives 5 m/s. Bodies in contact are
        // pushed at that speed.
        btTransformUtil::calculateVelocity(b.sweepFrom, b.sweepTo, btScalar(stepSeconds), b.sweepLinear, b.sweepAngular);
      } else {
        b.sweepLinear.setZero();
        b.sweepAngular.setZero();
      }
    } else {
      // A teleport changes the pose only, and the velocity is kept. The interpolation pose is set
      // with it, so that Bullet sees no movement between the two.
      b.body->setWorldTransform(b.target);
      b.body->setInterpolationWorldTransform(b.target);
      b.body->activate(true);
    }
  }
}

// Works through the colliders whose transform changed. Static ones are placed at once. Those on a
// body wait until bodiesToo is true, so a query between steps does not shift a body's shape.
void PhysicsScene::SyncMovedColliders(bool bodiesToo) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < movedColliders_.size(); ++i) {
    const int slot = movedColliders_[i];
    ColliderRecord& rec = ColliderSlot(slot);  // freed since it moved: skipped
    // A collider can be listed more than once. Clearing the flag below makes later entries do
    // nothing.
    if (rec.collider == nullptr || !rec.moved) continue;
    if (rec.layerDirty) {
      rec.layerDirty = false;
      ApplyLayer(rec);
    }
    if (rec.body >= 0 && !bodiesToo) {
      // Waiting entries are packed to the front. If 3 and 7 are static and 5 is on a body, the
      // list 3, 5, 7 becomes 5.
      movedColliders_[kept++] = slot;  // bodies take in moves only when stepping
      continue;
    }
    rec.moved = false;
    if (rec.rechain) {
      rec.rechain = false;
      const Rigidbody* owner = FindOwner(*rec.collider);
      const Rigidbody* current = rec.body >= 0 ? LiveBody(rec.body).rigidbody : nullptr;
      if (owner != current) {
        // Noted and not moved right here, because reattaching would change the lists this loop and
        // its callers are using.
        reattach_.push_back(slot);
        continue;
      }
      UnwatchCollider(slot);
      WatchCollider(slot);
    }
    if (rec.body >= 0) {
      // Several moved colliders of one body only set the same flag, so the body is refitted once,
      // after the loop.
      LiveBody(rec.body).needsRefit = true;
    } else if (!rec.queued) {
      PlaceStatic(rec);
    }
  }
  movedColliders_.resize(kept);
  if (bodiesToo) {
    for (int slot : bodyOrder_) {
      if (LiveBody(slot).needsRefit) RefitBody(slot);
    }
  }
}

void PhysicsScene::ApplyLayer(ColliderRecord& rec) {
  const int layer = rec.collider->gameObject().layer();
  if (layer == rec.layer) return;
  rec.layer = layer;
  // A solid collider's layer counts towards its body's filter, so the body is added again. A
  // trigger or static collider has its own object, handled below.
  if (rec.body >= 0 && !rec.trigger) {
    BodyRecord& b = LiveBody(rec.body);
    if (b.inWorld) {
      RemoveBodyFromWorld(b);
      AddBodyToWorld(b);
    }
  }
  if (rec.inWorld) {
    RemoveOwnObject(rec);
    AddOwnObject(rec);
  }
}

// Runs one slice of the step. Sweeping bodies and triggers are posed and forces applied before
// Bullet steps, and contacts are gathered right after, while the manifolds still belong to this
// slice.
void PhysicsScene::RunSubStep(int index, int count, btScalar seconds) {
  for (int slot : bodyOrder_) {
    BodyRecord& b = LiveBody(slot);
    if (!b.inWorld) continue;
    btRigidBody& body = *b.body;
    if (b.sweeping) {
      btTransform pose = b.sweepTo;
      // With 3 sub-steps the body stands at 1/3, then 2/3 of the way. The last one uses the target
      // itself, so rounding in the interpolation cannot leave it slightly off.
      if (index + 1 < count) {
        const btScalar f = btScalar(index + 1) / btScalar(count);
        pose.setOrigin(b.sweepFrom.getOrigin().lerp(b.sweepTo.getOrigin(), f));
        pose.setRotation(b.sweepFrom.getRotation().slerp(b.sweepTo.getRotation(), f));
      }
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
      body.setLinearVelocity(b.sweepLinear);
      body.setAngularVelocity(b.sweepAngular);
    }
    if (!b.triggers.empty()) {
      const btTransform& pose = body.getWorldTransform();
      // Triggers are separate Bullet objects and do not follow the body by themselves.
      for (int t : b.triggers) {
        ColliderRecord& rec = LiveCollider(t);
        if (rec.object) rec.object->setWorldTransform(pose * rec.local);
      }
    }
    // Taken before the solver changes it. After the step a body that hit the floor may be at rest,
    // and the impact speed would be lost.
    b.velocityBefore = body.getLinearVelocity();
    if (b.hasForce) {
      body.applyCentralForce(b.force);
      body.applyTorque(b.torque);
    }
  }
  tracker_.BeginSubStep();
  dynamics_->SingleStep(seconds);
  GatherContacts();
}

// Reads Bullet's contact points and reports them as collider pairs. Slots are looked up for each
// point, because one manifold between two bodies can hold points of several child shapes.
void PhysicsScene::GatherContacts() {
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    // A manifold exists as soon as the bounds overlap; without points the shapes do not touch.
    if (points == 0) continue;
    const btCollisionObject& o0 = *m->getBody0();
    const btCollisionObject& o1 = *m->getBody1();
    // Both sides must be at rest. The tracker then sends no stay events for the pair, but still
    // counts it as touching.
    const bool sleeping = !o0.isActive() && !o1.isActive();
    for (int p = 0; p < points; ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      const int s0 = ColliderSlotOf(o0, pt.m_index0);
      const int s1 = ColliderSlotOf(o1, pt.m_index1);
      if (s0 < 0 || s1 < 0 || s0 == s1) continue;
      const ColliderRecord& r0 = LiveCollider(s0);
      const ColliderRecord& r1 = LiveCollider(s1);
      // The filter on a whole body is coarser than its colliders, so the layers of the two
      // colliders are compared here again.
      if (!matrix_.Collides(r0.layer, r1.layer)) continue;
      const bool flip = r1.id < r0.id;  // side a is the lower id
      const ColliderRecord& ra = flip ? r1 : r0;
      const ColliderRecord& rb = flip ? r0 : r1;
      const bool trigger = ra.trigger || rb.trigger;
      // Points of one pair that follow each other go into one touch.
      if (!tracker_.LastTouchIs(ra.id, rb.id)) {
        auto side = [this](const ColliderRecord& r) {
          return ContactSide{r.collider, r.body >= 0 ? LiveBody(r.body).rigidbody : nullptr, r.id};
        };
        auto velocity = [this](const ColliderRecord& r) {
          return r.body >= 0 ? FromBt(LiveBody(r.body).velocityBefore) : Vector3::Zero();
        };
        tracker_.AddTouch(side(ra), side(rb), trigger, sleeping, velocity(rb) - velocity(ra));
      }
      if (!trigger) {
        // Bullet's normal points from body 1 to body 0.
        const Vector3 normal = FromBt(pt.m_normalWorldOnB);
        const Vector3 point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * btScalar(0.5));
        // The normal is given as seen from side a, pointing from b towards a, so it is turned when
        // the sides were swapped. Bullet's distance is negative when the shapes overlap.
        tracker_.AddPoint({point, flip ? -normal : normal, pt.getDistance()});
      }
    }
  }
}

// Copies poses from Bullet to the transforms, parents first: moving a parent also moves its
// children, and a child's own pose must be written after that.
void PhysicsScene::WriteBack() {
  for (int slot : bodyOrder_) {
    BodyRecord& b = LiveBody(slot);
    if (!b.inWorld) continue;
    // A kinematic body's transform is the source of its pose, so it is written only after an
    // explicit move. A sleeping dynamic body has not changed and is skipped unless it was flagged.
    if (b.kinematic ? !b.writeBack : (!b.body->isActive() && !b.writeBack)) continue;
    b.writeBack = false;
    Transform& t = b.rigidbody->transform();
    const btTransform& pose = b.body->getWorldTransform();
    const Quaternion rotation = FromBt(pose.getRotation());
    writingBody_ = slot;
    t.SetRotation(rotation);
    Vector3 position = FromBt(pose.getOrigin());
    // The rotation has to be set before this, since TransformVector uses it. With scale 2 and a
    // centre of (0, 1, 0), a Bullet origin of (5, 2, 0) gives back the position (5, 0, 0).
    if (!(b.centerOfMass == Vector3::Zero())) position -= t.TransformVector(b.centerOfMass);
    t.SetPosition(position);
    writingBody_ = -1;
  }
}

// ---------------------------------------------------------------------------------------------
// Contact delivery

void PhysicsScene::EndContacts(std::uint32_t colliderId) {
  tracker_.RemoveCollider(colliderId);
  if (detaching_) {
    tracker_.ClearEvents();
  } else if (!delivering_ && !stepping_) {
    Deliver(0);
  }
  // While delivering or stepping, the queued Exits go out with the step's events.
}

void PhysicsScene::Deliver(std::size_t from) {
  // Leaves before the guard is made, as its destructor would clear the queue.
  if (tracker_.events().size() <= from) return;
  DeliveryGuard guard(delivering_, tracker_);
  // Index loop: callbacks may queue more events (the Exits of colliders they remove).
  for (std::size_t i = from; i < tracker_.events().size(); ++i) DeliverEvent(i);
}

void PhysicsScene::DeliverEvent(std::size_t index) {
  // This refers to the vector and not to an element, so it stays valid when callbacks add events.
  auto& events = tracker_.events();
  if (events[index].done) return;
  // Marked before the callbacks run. If one of them removes a collider of this pair, the tracker
  // sees the enter as delivered and queues the matching exit.
  events[index].done = true;
  // A copy, because an event added by a callback may move the stored ones. Later checks look the
  // event up by index again.
  const ContactEvent e = events[index];
  if (e.a.collider == nullptr || e.b.collider == nullptr) return;

  // Calls `call` on every listener of one side; stops when a callback deletes either collider.
  auto callSide = [this, index](bool sideA, auto&& call) {
    // When a collider is deleted the tracker clears its pointer in the stored event, so reading
    // that event again shows whether both still exist.
    auto alive = [this, index] {
      const ContactEvent& now = tracker_.events()[index];
      return now.a.collider != nullptr && now.b.collider != nullptr;
    };
    const ContactSide& side = sideA ? tracker_.events()[index].a : tracker_.events()[index].b;
    GameObject* objects[2] = {&side.collider->gameObject(), nullptr};
    // Listeners may sit on the collider's object or on its body's. When both are the same object
    // it is visited once, so nobody is called twice.
    if (side.body != nullptr && &side.body->gameObject() != objects[0]) objects[1] = &side.body->gameObject();
    for (GameObject* o : objects) {
      if (o == nullptr) continue;
      // The size is read anew each time, since a callback may add or remove components.
      for (std::size_t i = 0;; ++i) {
        if (!alive()) return;  // before touching the object: it may be gone with its collider
        if (i >= o->components().size()) break;
        Component* c = o->components()[i].get();
        if (c->isDestroying()) continue;
        if (auto* listener = dynamic_cast<ContactListener*>(c)) call(*listener);
      }
    }
  };

  Collider& a = *e.a.collider;
  Collider& b = *e.b.collider;
  switch (e.type) {
    case ContactEventType::TriggerEnter:
      callSide(true, [&b](ContactListener& l) { l.OnTriggerEnter(b); });
      callSide(false, [&a](ContactListener& l) { l.OnTriggerEnter(a); });
      return;
    case ContactEventType::TriggerExit:
      callSide(true, [&b](ContactListener& l) { l.OnTriggerExit(b); });
      callSide(false, [&a](ContactListener& l) { l.OnTriggerExit(a); });
      return;
    case ContactEventType::CollisionEnter:
    case ContactEventType::CollisionStay:
    case ContactEventType::CollisionExit: {
      const std::span<const ContactPoint> pointsA = tracker_.points(e);
      flippedPoints_.assign(pointsA.begin(), pointsA.end());
      // Side b gets the same points with the normals turned round, so that each listener sees the
      // contact from its own side.
      for (ContactPoint& p : flippedPoints_) p.normal = -p.normal;
      const Collision forA{b, a, e.b.body, e.relativeVelocity, pointsA};
      // The velocity is reversed as well. If b falls at 5 m/s onto a resting a, a's listeners get
      // (0, -5, 0) and b's get (0, 5, 0).
      const Collision forB{a, b, e.a.body, -e.relativeVelocity, std::span<const ContactPoint>(flippedPoints_)};
      const ContactEventType type = e.type;
      auto deliver = [type](ContactListener& l, const Collision& c) {
        if (type == ContactEventType::CollisionEnter) {
          l.OnCollisionEnter(c);
        } else if (type == ContactEventType::CollisionStay) {
          l.OnCollisionStay(c);
        } else {
          l.OnCollisionExit(c);
        }
      };
      callSide(true, [&](ContactListener& l) { deliver(l, forA); });
      callSide(false, [&](ContactListener& l) { deliver(l, forB); });
      return;
    }
  }
}

}  // namespace engine::detail
