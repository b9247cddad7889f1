#pragma once
// Hierarchy order of scene objects: depth first, parents before children, siblings in order
// (roots in the world's order). Later objects draw above earlier ones in the UI.

namespace engine {

class Transform;

/// Negative when `a` comes before `b`, positive when after, 0 when they are the same object.
int CompareHierarchyOrder(const Transform& a, const Transform& b);

}  // namespace engine
