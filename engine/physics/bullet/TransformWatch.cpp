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
    watches_.push_back(std::make_unique<TransformWatch>(*this));
    watch = watches_.back().get();
  }
  transform.AddObserver(*watch);
  return *watch;
}

void PhysicsScene::Release(TransformWatch& watch, DependentKind kind, int slot) {
  auto& deps = watch.dependents;
  auto it = std::find(deps.begin(), deps.end(), Dependent{kind, slot});
  if (it != deps.end()) deps.erase(it);
  if (!deps.empty()) return;
  // A transform that was destroyed already let go of its watch.
  if (Transform* t = watch.observing()) t->RemoveObserver(watch);
  spareWatches_.push_back(&watch);
}

void PhysicsScene::WatchChain(std::vector<TransformWatch*>& chain, Transform& from, const Transform* stop,
                              DependentKind kind, int slot) {
  chain.clear();
  for (Transform* t = &from; t != nullptr && t != stop; t = t->parent()) {
    TransformWatch& watch = WatchOf(*t);
    watch.dependents.push_back({kind, slot});
    chain.push_back(&watch);
  }
}

void PhysicsScene::UnwatchChain(std::vector<TransformWatch*>& chain, DependentKind kind, int slot) {
  for (TransformWatch* watch : chain) Release(*watch, kind, slot);
  chain.clear();
}

void PhysicsScene::WatchCollider(int slot) {
  ColliderRecord& rec = colliders_[static_cast<std::size_t>(slot)];
  Transform& t = rec.collider->transform();
  const Transform* stop = rec.body >= 0 ? &bodies_[static_cast<std::size_t>(rec.body)].rigidbody->transform() : nullptr;
  WatchChain(rec.chain, t, stop, DependentKind::ColliderPose, slot);
  rec.layerWatch = &WatchOf(t);
  rec.layerWatch->dependents.push_back({DependentKind::ColliderLayer, slot});
}

void PhysicsScene::UnwatchCollider(int slot) {
  ColliderRecord& rec = colliders_[static_cast<std::size_t>(slot)];
  UnwatchChain(rec.chain, DependentKind::ColliderPose, slot);
  if (rec.layerWatch != nullptr) Release(*rec.layerWatch, DependentKind::ColliderLayer, slot);
  rec.layerWatch = nullptr;
}

void PhysicsScene::WatchBody(int slot) {
  BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
  WatchChain(b.chain, b.rigidbody->transform(), nullptr, DependentKind::BodyPose, slot);
}

void PhysicsScene::UnwatchBody(int slot) {
  UnwatchChain(bodies_[static_cast<std::size_t>(slot)].chain, DependentKind::BodyPose, slot);
}

void PhysicsScene::MarkColliderMoved(int slot) {
  ColliderRecord& rec = colliders_[static_cast<std::size_t>(slot)];
  if (rec.moved) return;
  rec.moved = true;
  movedColliders_.push_back(slot);
}

void PhysicsScene::MarkBodyMoved(int slot) {
  BodyRecord& b = bodies_[static_cast<std::size_t>(slot)];
  if (b.moved) return;
  b.moved = true;
  movedBodies_.push_back(slot);
}

void PhysicsScene::WatchedTransformChanged(TransformWatch& watch, bool reparented) {
  for (const Dependent& d : watch.dependents) {
    switch (d.kind) {
      case DependentKind::BodyPose:
        // The body's own pose being written back after a step is not a move by code.
        if (d.slot == writingBody_ && !reparented) break;
        if (reparented) bodies_[static_cast<std::size_t>(d.slot)].rechain = true;
        MarkBodyMoved(d.slot);
        break;
      case DependentKind::ColliderPose:
        if (reparented) colliders_[static_cast<std::size_t>(d.slot)].rechain = true;
        MarkColliderMoved(d.slot);
        break;
      case DependentKind::ColliderLayer:
        break;
    }
  }
}

void PhysicsScene::WatchedLayerChanged(TransformWatch& watch) {
  for (const Dependent& d : watch.dependents) {
    if (d.kind != DependentKind::ColliderLayer) continue;
    colliders_[static_cast<std::size_t>(d.slot)].layerDirty = true;
    MarkColliderMoved(d.slot);
  }
}

}  // namespace engine::detail
