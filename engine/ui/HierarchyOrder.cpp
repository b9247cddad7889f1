#include "engine/ui/HierarchyOrder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

int Depth(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
  return depth;
}

}  // namespace

int CompareHierarchyOrder(const Transform& a, const Transform& b) {
  if (&a == &b) return 0;
  const Transform* x = &a;
  const Transform* y = &b;
  int dx = Depth(a);
  int dy = Depth(b);
  // Lift the deeper one to the other's depth; an ancestor comes before its descendants.
  while (dx > dy) {
    x = x->parent();
    --dx;
  }
  while (dy > dx) {
    y = y->parent();
    --dy;
  }
  if (x == y) return Depth(a) < Depth(b) ? -1 : 1;
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return x->GetSiblingIndex() < y->GetSiblingIndex() ? -1 : 1;
}

}  // namespace engine
