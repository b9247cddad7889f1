/*
 * Capture stores the local pose and parent of each transform in a chain, and Changed compares the
 * live transforms with those entries in the same order.
 */
#include "engine/physics/bullet/PoseWatch.h"

#include "engine/core/Transform.h"

namespace engine::detail {

void PoseWatch::Capture(const Transform& transform, const Transform* stop) {
  chain_.clear();
  for (const Transform* t = &transform; t != nullptr && t != stop; t = t->parent()) {
    chain_.push_back({t, t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
  }
}

PoseChange PoseWatch::Changed() const {
  PoseChange change = PoseChange::None;
  for (const Entry& e : chain_) {
    const Transform& t = *e.transform;
    // Checked for each entry even after a move was found, so Reparented takes precedence over
    // Moved.
    if (t.parent() != e.parent) return PoseChange::Reparented;
    if (change == PoseChange::None && (!(t.localPosition() == e.position) || !(t.localRotation() == e.rotation) ||
                                       !(t.localScale() == e.scale))) {
      change = PoseChange::Moved;
    }
  }
  return change;
}

}  // namespace engine::detail
