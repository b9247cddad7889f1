// Watching transforms: which records depend on which transform, and marking them when code
// changes one.

#include "engine/physics/bullet/TransformWatch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine::detail {

void TransformWatch::OnTransformChanged(Transform& /*transform*/, bool reparented) {
  scene_.WatchedTransformChanged(*this, reparented);
}

void TransformWatch::OnLayerChanged(GameObject& /*object*/) { scene_.WatchedLayerChanged(*this); }

// Returns this scene's watch on the transform, attaching a spare or new one if there is none.
// Observers of other kinds or other scenes are passed over.
TransformWatch& PhysicsScene::WatchOf(Transform& transform) {
  for (TransformObserver* o = transform.firstObserver(); o != nullptr; o = o->nextObserver()) {
    auto* watch = dynamic_cast<TransformWatch*>(o);
    if (watch != nullptr && &watch->scene() == this) return *watch;
  }
  TransformWatch* watch;
  if (!spareWatches_.empty()) {
    watch = spareWatches_.back();
    spareWatches_.pop_back();
  } else {
    // Held by pointer because chains keep raw addresses, which must survive growth of this vector.
    watches_.push_back(std::make_unique<TransformWatch>(*this));
    watch = watches_.back().get();
  }
  transform.AddObserver(*watch);
  return *watch;
}

// Drops one dependent and parks the watch for reuse once none is left. Call it once per dependent
// added, since releasing an emptied watch again would park it twice.
void PhysicsScene::Release(TransformWatch& watch, const Dependent& dependent) {
  auto& deps = watch.dependents;
  auto it = std::find(deps.begin(), deps.end(), dependent);
  if (it != deps.end()) deps.erase(it);
  if (!deps.empty()) return;
  // A transform that was destroyed already let go of its watch.
  if (Transform* t = watch.observing()) t->RemoveObserver(watch);
  spareWatches_.push_back(&watch);
}

// Clears the chain without releasing its watches, so an earlier chain must go through UnwatchChain
// first.
void PhysicsScene::WatchChain(std::vector<TransformWatch*>& chain, Transform& from, const Transform* stop,
                              const Dependent& dependent) {
  chain.clear();
  for (Transform* t = &from; t != nullptr && t != stop; t = t->parent()) {
    TransformWatch& watch = WatchOf(*t);
    watch.dependents.push_back(dependent);
    chain.push_back(&watch);
  }
}

void PhysicsScene::UnwatchChain(std::vector<TransformWatch*>& chain, const Dependent& dependent) {
  for (TransformWatch* watch : chain) Release(*watch, dependent);
  chain.clear();
}

void PhysicsScene::WatchCollider(int slot) {
  ColliderRecord& rec = LiveCollider(slot);
  Transform& t = rec.collider->transform();
  // The chain ends below the body, so moving the body does not mark its colliders. A collider on
  // the body's own transform gets an empty chain.
  const Transform* stop = rec.body >= 0 ? &LiveBody(rec.body).rigidbody->transform() : nullptr;
  WatchChain(rec.chain, t, stop, {DependentKind::ColliderPose, slot, rec.generation});
  // Registered separately from the chain, since the layer matters even when that chain is empty.
  rec.layerWatch = &WatchOf(t);
  rec.layerWatch->dependents.push_back({DependentKind::ColliderLayer, slot, rec.generation});
}

void PhysicsScene::UnwatchCollider(int slot) {
  ColliderRecord& rec = LiveCollider(slot);
  // Release finds dependents by equality, so the slot's generation must still be the one used when
  // watching began.
  UnwatchChain(rec.chain, {DependentKind::ColliderPose, slot, rec.generation});
  if (rec.layerWatch != nullptr) Release(*rec.layerWatch, {DependentKind::ColliderLayer, slot, rec.generation});
  rec.layerWatch = nullptr;
}

void PhysicsScene::WatchBody(int slot) {
  BodyRecord& b = LiveBody(slot);
  WatchChain(b.chain, b.rigidbody->transform(), nullptr, {DependentKind::BodyPose, slot, b.generation});
}

void PhysicsScene::UnwatchBody(int slot) {
  BodyRecord& b = LiveBody(slot);
  UnwatchChain(b.chain, {DependentKind::BodyPose, slot, b.generation});
}

void PhysicsScene::MarkColliderMoved(int slot, std::uint32_t generation) {
  ColliderRecord& rec = LiveCollider(slot, generation);
  // The flag keeps a slot from entering the list twice, however often its transforms change before
  // the next sync.
  if (rec.moved) return;
  rec.moved = true;
  movedColliders_.push_back(slot);
}

void PhysicsScene::MarkBodyMoved(int slot, std::uint32_t generation) {
  BodyRecord& b = LiveBody(slot, generation);
  if (b.moved) return;
  b.moved = true;
  movedBodies_.push_back(slot);
}

// Only sets flags and queues slots. Rebuilding a chain here would alter the dependents list being
// walked, so a new parent is just noted in `rechain`.
void PhysicsScene::WatchedTransformChanged(TransformWatch& watch, bool reparented) {
  for (const Dependent& d : watch.dependents) {
    switch (d.kind) {
      case DependentKind::BodyPose:
        // The body's own pose being written back after a step is not a move by code.
        if (d.slot == writingBody_ && !reparented) break;
        if (reparented) LiveBody(d.slot, d.generation).rechain = true;
        MarkBodyMoved(d.slot, d.generation);
        break;
      case DependentKind::ColliderPose:
        if (reparented) LiveCollider(d.slot, d.generation).rechain = true;
        MarkColliderMoved(d.slot, d.generation);
        break;
      // A new pose or parent leaves the object's layer as it was.
      case DependentKind::ColliderLayer:
        break;
    }
  }
}

// Only colliders on the object itself are affected, as ancestors hold no ColliderLayer dependent
// for them. The change travels through the moved list, with layerDirty telling it apart from a
// plain move.
void PhysicsScene::WatchedLayerChanged(TransformWatch& watch) {
  for (const Dependent& d : watch.dependents) {
    if (d.kind != DependentKind::ColliderLayer) continue;
    LiveCollider(d.slot, d.generation).layerDirty = true;
    MarkColliderMoved(d.slot, d.generation);
  }
}

}  // namespace engine::detail
