/*
 * Checks the scene graph through a real World: poses composed through parents, reparenting,
 * sibling order, lookup by path, active state and component searches. Each test builds its own
 * small tree with CreateObject, where passing a transform makes the new object a child, then
 * changes it and compares the result with values worked out by hand. The marker components carry
 * an id, so a search can be checked for which instance it found and not just for a count.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

struct Marker : Component {
  int id = 0;
  explicit Marker(int i = 0) : id(i) {}
};
// Adds nothing to its base; it is there to show that a search for Marker also finds derived types
// while a search for SpecialMarker skips plain ones.
struct SpecialMarker : Marker {
  using Marker::Marker;
};

// The poses pass through rotations in float arithmetic, so components are compared with a
// tolerance instead of for equality.
void ExpectNear(const Vector3& a, const Vector3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST(Scene, WorldPoseComposesThroughParents) {
  World world;
  GameObject& parent = world.CreateObject("parent");
  parent.transform().SetLocalPosition({10, 0, 0});
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& child = world.CreateObject("child", &parent.transform());
  child.transform().SetLocalPosition({0, 0, 1});

  // The child's local (0,0,1) is scaled by 2 to (0,0,2), turned by the 90 degree yaw to (2,0,0),
  // then moved by the parent's (10,0,0), which gives (12,0,0).
  ExpectNear(child.transform().position(), {12, 0, 0});
  ExpectNear(child.transform().forward(), Vector3::Right());
  ExpectNear(child.transform().lossyScale(), {2, 2, 2});

  // Setting a world position runs the same chain backwards: (10,4,0) less the parent's (10,0,0) is
  // (0,4,0), the yaw leaves y alone, and dividing by the scale of 2 gives (0,2,0).
  child.transform().SetPosition({10, 4, 0});
  ExpectNear(child.transform().localPosition(), {0, 2, 0});
  ExpectNear(child.transform().InverseTransformPoint({10, 4, 0}), {0, 0, 0});
}

TEST(Scene, ReparentingKeepsWorldPoseOrLocalValues) {
  World world;
  GameObject& a = world.CreateObject("a");
  a.transform().SetLocalPosition({5, 0, 0});
  GameObject& b = world.CreateObject("b");
  b.transform().SetLocalPosition({1, 1, 1});

  // With true the world pose stays and the local one is recomputed: (1,1,1) - (5,0,0) = (-4,1,1).
  b.transform().SetParent(&a.transform(), true);
  ExpectNear(b.transform().position(), {1, 1, 1});
  ExpectNear(b.transform().localPosition(), {-4, 1, 1});

  // With false the local values stay, so the object jumps in the world to what was its local
  // position; without a parent it counts as a root again.
  b.transform().SetParent(nullptr, false);
  ExpectNear(b.transform().position(), {-4, 1, 1});
  EXPECT_EQ(world.roots().size(), 2u);

  // With b under a, putting a under b would close a loop in the hierarchy, so it must be refused.
  b.transform().SetParent(&a.transform());
  EXPECT_THROW(a.transform().SetParent(&b.transform()), std::invalid_argument);
}

TEST(Scene, SiblingOrderAndFind) {
  World world;
  GameObject& root = world.CreateObject("root");
  Transform* r = &root.transform();
  GameObject& x = world.CreateObject("x", r);
  GameObject& y = world.CreateObject("y", r);
  GameObject& z = world.CreateObject("z", r);
  world.CreateObject("deep", &y.transform());

  EXPECT_EQ(z.transform().GetSiblingIndex(), 2);
  z.transform().SetAsFirstSibling();
  EXPECT_EQ(&r->GetChild(0), &z.transform());
  EXPECT_EQ(&r->GetChild(1), &x.transform());
  // An index past the end means the last place: the order goes from z, x, y to z, y, x.
  x.transform().SetSiblingIndex(99);
  EXPECT_EQ(&r->GetChild(2), &x.transform());
  EXPECT_THROW(r->GetChild(3), std::out_of_range);

  y.SetActive(false);
  ASSERT_NE(r->Find("y/deep"), nullptr);  // transforms find inactive objects
  EXPECT_EQ(r->Find("y/missing"), nullptr);
  EXPECT_EQ(world.Find("root/y/deep"), nullptr);  // the world finds active ones only
  EXPECT_EQ(world.Find("x"), &x);
}

TEST(Scene, ActiveInHierarchyFollowsAncestors) {
  World world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b", &a.transform());
  a.SetActive(false);
  EXPECT_TRUE(b.activeSelf());
  EXPECT_FALSE(b.activeInHierarchy());
  a.SetActive(true);
  EXPECT_TRUE(b.activeInHierarchy());
  // Layers run from 0 to 31, so 32 is the first value refused.
  EXPECT_THROW(a.SetLayer(32), std::out_of_range);
}

TEST(Scene, GetComponentsInObjectChildrenAndParents) {
  World world;
  GameObject& root = world.CreateObject("root");
  GameObject& mid = world.CreateObject("mid", &root.transform());
  GameObject& leaf = world.CreateObject("leaf", &mid.transform());
  root.AddComponent<Marker>(1);
  mid.AddComponent<SpecialMarker>(2);
  leaf.AddComponent<Marker>(3);
  leaf.AddComponent<Marker>(4);

  EXPECT_EQ(root.GetComponent<Marker>()->id, 1);
  EXPECT_EQ(root.GetComponent<SpecialMarker>(), nullptr);
  std::vector<Marker*> found;
  root.GetComponentsInChildren(found);
  ASSERT_EQ(found.size(), 4u);
  // The order found is root 1, mid 2, leaf 3, leaf 4, so index 1 is the derived marker on mid.
  EXPECT_EQ(found[1]->id, 2);  // derived types count, depth first

  // Switching mid off hides leaf as well, since leaf is then inactive in the hierarchy; only the
  // root's own marker is left unless inactive objects are asked for.
  mid.SetActive(false);
  found.clear();
  root.GetComponentsInChildren(found);
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  root.GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 4u);

  EXPECT_EQ(leaf.GetComponentInParent<SpecialMarker>(), nullptr);  // mid is inactive
  EXPECT_EQ(leaf.GetComponentInParent<SpecialMarker>(true)->id, 2);
  mid.SetActive(true);
  EXPECT_EQ(leaf.GetComponentInParent<SpecialMarker>()->id, 2);
  std::vector<Marker*> up;
  leaf.GetComponentsInParent(up);
  // The search upwards starts at the object itself: two markers on leaf, one on mid and one on
  // root.
  EXPECT_EQ(up.size(), 4u);
}
