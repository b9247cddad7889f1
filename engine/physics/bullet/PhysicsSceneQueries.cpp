// Ray casts, sphere casts and sphere overlaps. Each reuses the scene's query objects and
// Bullet's own traversal stacks, so a query allocates nothing.

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine::detail {
namespace {

// Two filters in one: Passes discards whole bodies before any shape is tested, and Accept then
// decides for the single collider that was hit. The casts and the overlap all go through both
// steps.
struct QueryFilter {
  const PhysicsScene& scene;
  LayerMask layers;
  bool triggers;

  // Broadphase test: a body passes when any of its colliders' layers is asked for.
  bool Passes(const btBroadphaseProxy& proxy) const {
    // The group can combine the layers of several colliders. With colliders on layer bits 1 and 4
    // the group is 5, so a query for 4 passes here, and Accept still rejects a hit on the collider
    // with bit 1.
    if ((static_cast<LayerMask>(proxy.m_collisionFilterGroup) & layers) == 0) return false;
    const auto& object = *static_cast<const btCollisionObject*>(proxy.m_clientObject);
    if (object.getUserIndex() == -2) return false;
    // A user index of 0 or more is a collider slot, so a trigger can be dropped here. With a
    // negative index the trigger question waits for Accept, which knows the child that was hit.
    return triggers || object.getUserIndex() < 0 || !scene.colliderRecord(object.getUserIndex()).trigger;
  }
  // The collider hit, -1 when it is not asked for.
  int Accept(const btCollisionObject& object, int childIndex) const {
    const int slot = scene.ColliderSlotOf(object, childIndex);
    if (slot < 0) return -1;
    const ColliderRecord& rec = scene.colliderRecord(slot);
    if ((LayerBit(rec.layer) & layers) == 0 || (rec.trigger && !triggers)) return -1;
    return slot;
  }
};

// For a compound shape Bullet puts the child's index in m_triangleIndex. Without shape info the
// result is -1.
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) { return info != nullptr ? info->m_triangleIndex : -1; }

class RayCallback final : public btCollisionWorld::RayResultCallback {
 public:
  explicit RayCallback(const QueryFilter& filter) : filter_(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Passes(*proxy); }
  // A rejected hit returns the unchanged closest fraction, so farther shapes are still tested.
  // With 0.4 already found, a hit at 0.6 returns 0.4 and one at 0.3 replaces it. Of two equal
  // fractions the first stays.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int slot = filter_.Accept(*r.m_collisionObject, ChildIndex(r.m_localShapeInfo));
    // A ray that starts inside a shape reports it at 0: not a hit.
    if (slot < 0 || r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    slot_ = slot;
    // Bullet may hand over the normal in the object's local space, in which case the object's
    // rotation brings it to world space.
    normal_ = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  // Stays -1 until a hit is accepted, which is how the caller recognises a miss.
  int slot_ = -1;
  btVector3 normal_{0, 0, 0};

 private:
  // Held by reference, so the filter must outlive the callback.
  const QueryFilter& filter_;
};

class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
 public:
  explicit SweepCallback(const QueryFilter& filter) : filter_(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter_.Passes(*proxy); }
  // Keeps the nearest accepted hit by the same rule as the ray. The contact point is stored too,
  // because it does not lie on the path of the sphere's centre in general.
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int slot = filter_.Accept(*r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo));
    // Shapes the sphere overlaps at its start report 0: not a hit.
    if (slot < 0 || r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    slot_ = slot;
    point_ = r.m_hitPointLocal;  // Bullet hands the world point in this field
    normal_ = normalInWorldSpace ? r.m_hitNormalLocal
                                 : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  int slot_ = -1;
  btVector3 point_{0, 0, 0};
  btVector3 normal_{0, 0, 0};

 private:
  const QueryFilter& filter_;
};

// Turns contact points into a list of colliders. One pair can yield several points, and one body
// several colliders, so the stamp in each record lets a collider in only once per query.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCallback(const QueryFilter& filter, const btCollisionObject& query, std::vector<ColliderRecord>& records,
                  std::uint32_t stamp, std::vector<Collider*>& results)
      : filter_(filter), query_(query), records_(records), stamp_(stamp), results_(results) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // A positive distance means the surfaces are still apart; exactly 0 counts as touching.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the other object and its child index have to be
    // taken from the same side.
    const bool queryFirst = w0->getCollisionObject() == &query_;
    const btCollisionObject& other = *(queryFirst ? w1 : w0)->getCollisionObject();
    const int slot = filter_.Accept(other, queryFirst ? index1 : index0);
    if (slot < 0) return 0;
    ColliderRecord& rec = records_[static_cast<std::size_t>(slot)];
    if (rec.queryStamp == stamp_) return 0;  // already listed
    rec.queryStamp = stamp_;
    results_.push_back(rec.collider);
    return 0;
  }

 private:
  const QueryFilter& filter_;
  const btCollisionObject& query_;
  std::vector<ColliderRecord>& records_;
  std::uint32_t stamp_;
  std::vector<Collider*>& results_;
};

// Receives the tree leaves whose boxes meet the query box and keeps the objects that pass the
// filter. The exact test follows once the traversal is done.
struct Collector final : btDbvt::ICollide {
  Collector(const QueryFilter& f, std::vector<const btCollisionObject*>& out) : filter(f), candidates(out) {}
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    if (filter.Passes(*proxy)) candidates.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  }
  const QueryFilter& filter;
  std::vector<const btCollisionObject*>& candidates;
};

}  // namespace

bool PhysicsScene::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask layers, QueryTriggers triggers) {
  Flush();
  // Takes in colliders marked as moved, so the query sees their present poses.
  SyncMovedColliders(false);
  const Vector3 unit = direction.Normalized();
  // Written as a negated comparison so that NaN is refused as well. On every false return `hit` is
  // left untouched.
  if (unit == Vector3::Zero() || !(maxDistance > 0.0f)) return false;
  // The cap keeps the end point finite when the caller passes an infinite distance.
  const float length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + unit * length);
  const QueryFilter filter{*this, layers, triggers == QueryTriggers::Collide};
  RayCallback callback(filter);
  dynamics_->rayTest(from, to, callback);
  if (callback.slot_ < 0) return false;
  const ColliderRecord& rec = LiveCollider(callback.slot_);
  // The fraction refers to the capped length, not to maxDistance: 0.25 of a 50 unit ray gives
  // 12.5.
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = origin + unit * hit.distance;
  hit.normal = FromBt(callback.normal_.normalized());
  hit.collider = rec.collider;
  // A negative body slot means the collider belongs to no rigidbody.
  hit.rigidbody = rec.body >= 0 ? LiveBody(rec.body).rigidbody : nullptr;
  return true;
}

bool PhysicsScene::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                              float maxDistance, LayerMask layers, QueryTriggers triggers) {
  Flush();
  SyncMovedColliders(false);
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  const float length = std::min(maxDistance, PhysicsWorld::kMaxQueryDistance);
  // The sphere is shared with OverlapSphere, so its radius must be set before each use.
  querySphere_->setUnscaledRadius(radius);
  const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  const btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
  const QueryFilter filter{*this, layers, triggers == QueryTriggers::Collide};
  SweepCallback callback(filter);
  dynamics_->convexSweepTest(querySphere_.get(), from, to, callback);
  if (callback.slot_ < 0) return false;
  const ColliderRecord& rec = LiveCollider(callback.slot_);
  // This is how far the centre travels, not the distance to the contact point. A sphere of radius
  // 1 cast 10 units at a wall 6 away stops at about fraction 0.5, giving distance 5 and a point
  // near 6.
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = FromBt(callback.point_);
  hit.normal = FromBt(callback.normal_.normalized());
  hit.collider = rec.collider;
  hit.rigidbody = rec.body >= 0 ? LiveBody(rec.body).rigidbody : nullptr;
  return true;
}

int PhysicsScene::OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                                LayerMask layers, QueryTriggers triggers) {
  Flush();
  SyncMovedColliders(false);
  // Cleared before the radius check, so a negative or NaN radius leaves an empty list instead of
  // old results.
  results.clear();
  if (!(radius >= 0.0f)) return 0;
  const QueryFilter filter{*this, layers, triggers == QueryTriggers::Collide};
  // A radius of 0 is allowed and tests a tiny sphere, in effect a point.
  querySphere_->setUnscaledRadius(std::max(radius, 1e-6f));
  queryObject_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  const btVector3 extent(radius, radius, radius);
  const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(center) - extent, ToBt(center) + extent);
  queryCandidates_.clear();
  Collector collector(filter, queryCandidates_);
  // Bullet keeps moving and resting proxies in separate trees, so both have to be searched.
  for (btDbvt& tree : broadphase_->m_sets) {
    if (tree.m_root != nullptr) tree.collideTVNoStackAlloc(tree.m_root, volume, queryStack_, collector);
  }
  // A new stamp makes the marks of earlier queries stale without visiting the records. It must
  // change before the callback copies it.
  ++queryStamp_;
  OverlapCallback callback(filter, *queryObject_, colliders_, queryStamp_, results);
  for (const btCollisionObject* candidate : queryCandidates_) {
    dynamics_->contactPairTest(queryObject_.get(), const_cast<btCollisionObject*>(candidate), callback);
  }
  // Sorting by id makes the order independent of how the trees happen to be laid out.
  std::sort(results.begin(), results.end(), [this](const Collider* x, const Collider* y) {
    return RecordOf(*x).id < RecordOf(*y).id;
  });
  return static_cast<int>(results.size());
}

}  // namespace engine::detail
