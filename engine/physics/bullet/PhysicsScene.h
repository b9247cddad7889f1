#pragma once
// engine::detail::PhysicsScene — the Bullet side of a PhysicsWorld: the dynamics world, one
// record per registered body, collider and joint, the step with its transform synchronisation,
// contact delivery and queries. Private to engine/physics: only its .cpp files include this.
//
// Mapping onto Bullet:
//   - a Rigidbody is one btRigidBody whose shape is its single solid collider (when that sits on
//     the body's own object) or a btCompoundShape of all of them, placed at the centre of mass;
//   - a static collider and every trigger is a btCollisionObject of its own (triggers of a body
//     follow it every sub-step);
//   - btCollisionObject user indices: userIndex = collider slot (own objects) or -1,
//     userIndex2 = body slot or -1; compound child i is body.solids[i].
// Shapes are made at unit size and fitted with local scaling, so size and scale changes refit
// them in place without losing contacts.
//
// Records live in slots that are reused once freed. Every look-up goes through the slot
// helpers below, which assert (in builds with assertions) that the index is in range, that the
// slot is in use where the caller relies on it, that a component's handle (scene_, slot_) is this
// scene's and names the record pointing back at that component, and that a slot remembered with
// its generation (the transform watches' dependents) has not been freed since.

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/Joint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/TransformWatch.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

/// The dynamics world stepped one sub-step at a time, without Bullet's own accumulator.
class SteppedDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void SingleStep(btScalar seconds) {
    applyGravity();
    internalSingleStepSimulation(seconds);
    clearForces();
  }

 protected:
  // Bullet's own version empties its list of predictive contacts (continuous collision of fast
  // bodies) with clear(), which frees the storage, so every sub-step with a fast body allocates
  // it again: the same work here, keeping the storage.
  void createPredictiveContacts(btScalar seconds) override {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i) m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0) {
      createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), seconds);
    }
  }
};

struct ColliderRecord {
  Collider* collider = nullptr;  // nullptr: a free slot
  std::uint32_t generation = 0;  // how many times the slot was freed
  int slot = -1;
  std::uint32_t id = 0;
  int body = -1;                 // owning body slot, -1 when static
  int layer = 0;
  bool trigger = false;
  bool needsShape = true;        // the shape must be (re)made: new, mesh data or capsule axis changed
  bool needsFit = true;          // the shape must be refitted to the collider's dimensions
  bool queued = false;           // in PhysicsScene::dirtyColliders_
  int shapeKind = -1;            // Bullet shape type of `shape`
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<Vector3> meshVertices;        // the collider's data, copied: Bullet points into it
  std::vector<std::uint32_t> meshIndices;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  bool inWorld = false;
  btTransform local = btTransform::getIdentity();  // pose in the owner's centre-of-mass frame
  Vector3 fittedScale{1.0f, 1.0f, 1.0f};
  float volume = 0.0f;           // of the fitted shape, m³
  float innerRadius = 0.0f;      // half its thinnest extent, m (0 for meshes)
  std::vector<TransformWatch*> chain;  // its transform up to the owner's (root when static)
  TransformWatch* layerWatch = nullptr;  // its own transform, for layer changes
  bool moved = false;            // in PhysicsScene::movedColliders_
  bool rechain = false;          // a transform of the chain has a new parent
  bool layerDirty = false;
  std::uint32_t queryStamp = 0;  // OverlapSphere's de-duplication
};

struct BodyRecord {
  Rigidbody* rigidbody = nullptr;  // nullptr: a free slot
  std::uint32_t generation = 0;    // how many times the slot was freed
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  bool direct = false;             // the single solid's shape is the body's shape
  std::vector<int> solids;         // collider slots in id order
  std::vector<int> children;       // the solids that have a shape, in compound child order
  std::vector<int> triggers;       // collider slots of triggers following the body
  std::vector<int> joints;         // joint slots acting on the body
  Vector3 centerOfMass;            // object-local, before scale
  Vector3 fittedScale{1.0f, 1.0f, 1.0f};
  std::vector<TransformWatch*> chain;  // its transform up to the root
  bool moved = false;              // in PhysicsScene::movedBodies_
  bool rechain = false;
  int depth = 0;
  bool inWorld = false;
  bool needsRebuild = true;        // the set of colliders or the kind of body changed
  bool needsRefit = false;         // shapes or child poses changed in place
  bool queued = false;             // in PhysicsScene::dirtyBodies_
  LayerMask layers = 0;            // union of its solids' layers
  bool kinematic = false;          // as last applied to Bullet
  btVector3 inertiaPerKg{1, 1, 1};  // principal moments for 1 kg, m²
  float innerRadius = 0.0f;        // of its thinnest solid, for continuous collision
  // Per step.
  btVector3 force{0, 0, 0};
  btVector3 torque{0, 0, 0};
  bool hasForce = false;
  bool hasMovePosition = false, hasMoveRotation = false;
  Vector3 movePosition;
  Quaternion moveRotation;
  bool sweeping = false;           // kinematic: moving from sweepFrom to sweepTo this step
  bool kinematicMoving = false;    // kinematic: has a non-zero velocity from the last sweep
  bool writeBack = false;          // kinematic moved by MovePosition: the transform follows
  bool hasTarget = false;          // code moved it: teleport (dynamic) or sweep (kinematic) to target
  btTransform target;
  btTransform sweepFrom, sweepTo;
  btVector3 sweepLinear{0, 0, 0}, sweepAngular{0, 0, 0};
  btVector3 velocityBefore{0, 0, 0};  // at the start of the current sub-step
};

struct JointRecord {
  Joint* joint = nullptr;  // nullptr: a free slot
  std::uint32_t generation = 0;  // how many times the slot was freed
  std::unique_ptr<btTypedConstraint> constraint;
  int bodyA = -1, bodyB = -1;  // while acting; bodyB -1 for the world
  bool queued = false;
};

class PhysicsScene {
 public:
  PhysicsScene(World& world, const PhysicsSettings& settings);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  World& world() const { return world_; }

  /// Registers every component that is already enabled in the world.
  void AdoptExisting();

  // Registration, from the components' OnEnable/OnDisable.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void ColliderChanged(Collider& collider, bool remake);
  void ColliderDeleted(const Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  void BodyChanged(Rigidbody& body);
  void BodyDeleted(const Rigidbody& body);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void JointChanged(Joint& joint);
  bool JointActing(const Joint& joint);
  /// std::logic_error when the body holds a mesh collider and so cannot be dynamic.
  void CheckCanBeDynamic(const Rigidbody& body) const;

  // Colliders.
  Rigidbody* AttachedBody(const Collider& collider) const;
  std::uint32_t ColliderId(const Collider& collider) const;
  bool ColliderBounds(const Collider& collider, Vector3& min, Vector3& max);

  // Bodies.
  Vector3 Velocity(const Rigidbody& body) const;
  void SetVelocity(Rigidbody& body, const Vector3& velocity);
  Vector3 AngularVelocity(const Rigidbody& body) const;
  void SetAngularVelocity(Rigidbody& body, const Vector3& velocity);
  void AddForce(Rigidbody& body, const Vector3& force, int mode);
  void AddTorque(Rigidbody& body, const Vector3& torque, int mode);
  bool IsSleeping(const Rigidbody& body) const;
  void Sleep(Rigidbody& body);
  void WakeUp(Rigidbody& body);
  void MovePosition(Rigidbody& body, const Vector3& position);
  void MoveRotation(Rigidbody& body, const Quaternion& rotation);
  Vector3 WorldCenterOfMass(const Rigidbody& body);

  // The world.
  void Step(float deltaSeconds);
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);
  float fixedTimeStep() const { return fixedTimeStep_; }
  int maxSubSteps() const { return maxSubSteps_; }
  const CollisionMatrix& collisionMatrix() const { return matrix_; }
  void SetCollisionMatrix(const CollisionMatrix& matrix);
  std::uint64_t stepCount() const { return stepCount_; }
  int bodyCount() const { return bodyCount_; }
  int colliderCount() const { return colliderCount_; }
  int contactPairCount() const { return tracker_.pairCount(); }

  // Queries (PhysicsSceneQueries.cpp).
  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, LayerMask layers,
               QueryTriggers triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit, float maxDistance,
                  LayerMask layers, QueryTriggers triggers);
  int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results, LayerMask layers,
                    QueryTriggers triggers);

  // From the transform watches (TransformWatch.cpp).
  void WatchedTransformChanged(TransformWatch& watch, bool reparented);
  void WatchedLayerChanged(TransformWatch& watch);

  // Used by the Bullet callbacks of the .cpp files.
  /// The collider slot behind a Bullet object and compound child index, -1 when none.
  int ColliderSlotOf(const btCollisionObject& object, int childIndex) const;
  /// The record of a collider or body slot in use.
  const ColliderRecord& colliderRecord(int slot) const { return LiveCollider(slot); }
  const BodyRecord& bodyRecord(int slot) const { return LiveBody(slot); }
  /// Whether the broadphase should pair two objects at all.
  bool PairAllowed(const btCollisionObject& a, const btCollisionObject& b) const;
  /// Whether two colliders' layers meet.
  bool LayersMeet(int colliderSlotA, int colliderSlotB) const;

 private:
  // Slot look-ups. The Slot forms check only the range (for slots that may have been freed
  // since they were queued); the Live forms also that the slot is in use, with the generation
  // it had when it was remembered when one is given; RecordOf checks a component's handle.
  template <class Records>
  static auto& InRange(Records& records, int slot) {
    ORVANE_ASSERT(slot >= 0 && static_cast<std::size_t>(slot) < records.size());
    return records[static_cast<std::size_t>(slot)];
  }
  ColliderRecord& ColliderSlot(int slot) { return InRange(colliders_, slot); }
  BodyRecord& BodySlot(int slot) { return InRange(bodies_, slot); }
  JointRecord& JointSlot(int slot) { return InRange(joints_, slot); }
  const ColliderRecord& LiveCollider(int slot) const {
    const ColliderRecord& rec = InRange(colliders_, slot);
    ORVANE_ASSERT(rec.collider != nullptr && "collider slot is free");
    return rec;
  }
  ColliderRecord& LiveCollider(int slot) { return const_cast<ColliderRecord&>(std::as_const(*this).LiveCollider(slot)); }
  ColliderRecord& LiveCollider(int slot, std::uint32_t generation) {
    ColliderRecord& rec = LiveCollider(slot);
    ORVANE_ASSERT(rec.generation == generation && "collider slot was freed and reused");
    return rec;
  }
  const BodyRecord& LiveBody(int slot) const {
    const BodyRecord& b = InRange(bodies_, slot);
    ORVANE_ASSERT(b.rigidbody != nullptr && "body slot is free");
    return b;
  }
  BodyRecord& LiveBody(int slot) { return const_cast<BodyRecord&>(std::as_const(*this).LiveBody(slot)); }
  BodyRecord& LiveBody(int slot, std::uint32_t generation) {
    BodyRecord& b = LiveBody(slot);
    ORVANE_ASSERT(b.generation == generation && "body slot was freed and reused");
    return b;
  }
  JointRecord& LiveJoint(int slot) {
    JointRecord& j = InRange(joints_, slot);
    ORVANE_ASSERT(j.joint != nullptr && "joint slot is free");
    return j;
  }
  const ColliderRecord& RecordOf(const Collider& collider) const {
    ORVANE_ASSERT(collider.scene_ == this && "collider handle is not this scene's");
    const ColliderRecord& rec = InRange(colliders_, collider.slot_);
    ORVANE_ASSERT(rec.collider == &collider && "collider handle names another slot");
    return rec;
  }
  ColliderRecord& RecordOf(const Collider& collider) {
    return const_cast<ColliderRecord&>(std::as_const(*this).RecordOf(collider));
  }
  const BodyRecord& RecordOf(const Rigidbody& body) const {
    ORVANE_ASSERT(body.scene_ == this && "body handle is not this scene's");
    const BodyRecord& b = InRange(bodies_, body.slot_);
    ORVANE_ASSERT(b.rigidbody == &body && "body handle names another slot");
    return b;
  }
  BodyRecord& RecordOf(const Rigidbody& body) { return const_cast<BodyRecord&>(std::as_const(*this).RecordOf(body)); }
  JointRecord& RecordOf(const Joint& joint) {
    ORVANE_ASSERT(joint.scene_ == this && "joint handle is not this scene's");
    JointRecord& j = InRange(joints_, joint.slot_);
    ORVANE_ASSERT(j.joint == &joint && "joint handle names another slot");
    return j;
  }

  // Registration helpers (PhysicsScene.cpp).
  int AllocCollider();
  int AllocBody();
  int AllocJoint();
  Rigidbody* FindOwner(const Collider& collider) const;
  void AttachCollider(Collider& collider, int slot);
  void DetachCollider(int slot);
  void ReattachColliders(const std::vector<int>& slots);
  void QueueCollider(int slot);
  void QueueBody(int slot);
  void QueueJoint(int slot);
  void QueueAllJoints();

  // Watching transforms (TransformWatch.cpp).
  TransformWatch& WatchOf(Transform& transform);
  void Release(TransformWatch& watch, const Dependent& dependent);
  void WatchChain(std::vector<TransformWatch*>& chain, Transform& from, const Transform* stop,
                  const Dependent& dependent);
  void UnwatchChain(std::vector<TransformWatch*>& chain, const Dependent& dependent);
  void WatchCollider(int slot);
  void UnwatchCollider(int slot);
  void WatchBody(int slot);
  void UnwatchBody(int slot);
  void MarkColliderMoved(int slot, std::uint32_t generation);
  void MarkBodyMoved(int slot, std::uint32_t generation);
  /// Takes in what code changed on colliders since the last look (layers, static poses; with
  /// `bodiesToo` also the colliders of bodies).
  void SyncMovedColliders(bool bodiesToo);
  void ApplyLayer(ColliderRecord& rec);

  // Building (PhysicsSceneBodies.cpp).
  void Flush();
  void BuildColliderShape(int slot);
  void FitCollider(ColliderRecord& rec, const Vector3& scale);
  void PlaceStatic(ColliderRecord& rec);
  void AddOwnObject(ColliderRecord& rec);
  void RemoveOwnObject(ColliderRecord& rec);
  void RebuildBody(int slot);
  void RefitBody(int slot);
  void LayoutBody(BodyRecord& b);
  void ApplyBodySettings(BodyRecord& b);
  void AddBodyToWorld(BodyRecord& b);
  void RemoveBodyFromWorld(BodyRecord& b);
  void BuildJoint(int slot);
  bool JointFrames(const JointRecord& j, btTransform& frameA, btTransform& frameB) const;
  void UpdateJointFrames(int slot);
  void DestroyConstraint(JointRecord& j);
  void DetachBodyJoints(BodyRecord& b);
  btTransform BodyFrameFromObject(const BodyRecord& b) const;

  // Stepping (PhysicsScene.cpp).
  void SyncFromTransforms(float stepSeconds);
  void RunSubStep(int index, int count, btScalar seconds);
  void GatherContacts();
  void WriteBack();
  void Deliver(std::size_t from);
  void DeliverEvent(std::size_t index);
  void EndContacts(std::uint32_t colliderId);
  void SortBodyOrder();

  World& world_;
  Vector3 gravity_;
  float fixedTimeStep_;
  int maxSubSteps_;
  CollisionMatrix matrix_;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<SteppedDynamicsWorld> dynamics_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  // Queries reuse these, so that a query allocates nothing.
  std::unique_ptr<btSphereShape> querySphere_;
  std::unique_ptr<btCollisionObject> queryObject_;
  btAlignedObjectArray<const btDbvtNode*> queryStack_;
  std::vector<const btCollisionObject*> queryCandidates_;
  std::uint32_t queryStamp_ = 0;

  std::vector<ColliderRecord> colliders_;
  std::vector<BodyRecord> bodies_;
  std::vector<JointRecord> joints_;
  std::vector<int> freeColliders_, freeBodies_, freeJoints_;
  std::vector<int> liveColliders_;  // slots in use, in no particular order
  std::vector<int> bodyOrder_;      // body slots in use, parents before children
  std::vector<int> dirtyColliders_, dirtyBodies_, dirtyJoints_;
  std::vector<int> reattach_;       // colliders whose owner changed, found while syncing
  std::vector<int> movedColliders_, movedBodies_;  // told by their watches
  std::vector<std::unique_ptr<TransformWatch>> watches_;
  std::vector<TransformWatch*> spareWatches_;
  int writingBody_ = -1;            // the body whose pose WriteBack is writing
  std::vector<Vector3> centerScratch_;
  std::vector<ContactPoint> flippedPoints_;
  bool bodyOrderDirty_ = false;
  bool dirty_ = false;
  std::uint32_t nextColliderId_ = 1;
  int bodyCount_ = 0;
  int colliderCount_ = 0;
  std::uint64_t stepCount_ = 0;

  ContactTracker tracker_;
  bool delivering_ = false;
  bool stepping_ = false;
  bool detaching_ = false;  // the scene is being destroyed: no callbacks
};

/// The scene of `world`'s PhysicsWorld, nullptr when it has none (defined in PhysicsWorld.cpp).
PhysicsScene* FindScene(const World& world);

}  // namespace engine::detail
