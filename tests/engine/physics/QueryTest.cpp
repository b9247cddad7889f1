/*
 * Checks raycasts, sphere casts and overlap queries for what they hit, how far away, and what
 * layers, triggers and start positions leave out. The fixture puts two box walls on the +x axis
 * before each of its tests, and a test then adds its own objects and queries through `physics`.
 * Results come back in a RaycastHit, or in a vector the caller owns, and both are reused from call
 * to call. Since the walls are present in each fixture test, new objects stay clear of the x axis
 * unless they are meant to compete with them.
 */
#include "engine/core/Layers.h"
#include "engine/physics/LayerMask.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kGround = 8;  // "Ground" in the engine's layer table
constexpr int kProps = 3;

// Both walls are 1 m thick, so their front faces lie at x = 4.5 and x = 9.5. The distances
// expected below derive from these numbers, so moving or resizing a wall means updating them.
class QueryTest : public PhysicsTest {
 protected:
  QueryTest() {
    // A wall on the props layer in front of a wall on the ground layer, along +x.
    near_ = &Object("near", {5, 0, 0});
    near_->AddComponent<BoxCollider>(Vector3{1, 4, 4});
    near_->SetLayer(kProps);
    far_ = &Object("far", {10, 0, 0});
    far_->AddComponent<BoxCollider>(Vector3{1, 4, 4});
    far_->SetLayer(kGround);
  }
  GameObject* near_;
  GameObject* far_;
};

TEST_F(QueryTest, ARaycastHitsTheClosestColliderOnTheAskedLayers) {
  struct Case {
    const char* name;
    LayerMask layers;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  // The same ray is cast with each mask. Excluding the props layer must let it pass through the
  // near wall to the far one, and layer 0 holds neither wall.
  const Case cases[] = {
      {"every layer", kAllLayers, "near", 4.5f},
      {"props excluded", ~LayerBit(kProps), "far", 9.5f},
      {"only ground", LayerBit(kGround), "far", 9.5f},
      {"neither", LayerBit(0), nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = physics->Raycast({0, 0, 0}, {1, 0, 0}, hit, 100.0f, c.layers);
    // The assertion leaves the test on a mismatch, so hit.collider is read only after an expected
    // hit.
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.x, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // The walls have a collider but no Rigidbody, so the hit names none.
    EXPECT_EQ(hit.rigidbody, nullptr);
  }
  RaycastHit hit;
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {1, 0, 0}, hit, 4.0f)) << "short of the first wall";
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
  EXPECT_FALSE(physics->Raycast({0, 0, 0}, {-1, 0, 0}, hit));
}

TEST_F(QueryTest, ASphereCastDownOntoGroundReportsTheGapAndIgnoresOtherLayers) {
  GameObject& ground = Ground(0.0f, {20, 1, 20}, "floor");
  ground.SetLayer(kGround);
  // The shelf hangs between the sphere's start and the floor, so a cast that ignored the mask
  // would stop at it.
  GameObject& shelf = Object("shelf", {0, 1.0f, 0});  // top at 1.25, on the props layer
  shelf.AddComponent<BoxCollider>(Vector3{2, 0.5f, 2});
  shelf.SetLayer(kProps);
  const LayerMask groundOnly = LayerMaskOf({"Ground"});
  // Ties the layer name to the number that SetLayer was given. If the two differed, the casts
  // below would filter on the wrong layer.
  ASSERT_EQ(groundOnly, LayerBit(kGround));

  RaycastHit hit;
  ASSERT_TRUE(physics->SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, hit, 5.0f, groundOnly));
  EXPECT_EQ(hit.collider->gameObject().name(), "floor");
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);  // the sphere's bottom falls from 2.5 to 0
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

  // Without a mask the shelf counts too. The distance is the travel of the sphere's centre: 3 -
  // 0.5 - 1.25 = 1.25.
  ASSERT_TRUE(physics->SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, hit, 5.0f));
  EXPECT_EQ(hit.collider->gameObject().name(), "shelf");
  EXPECT_NEAR(hit.distance, 1.25f, 1e-3f);

  EXPECT_FALSE(physics->SphereCast({0, 3, 0}, 0.5f, {0, -1, 0}, hit, 2.0f, groundOnly)) << "too short to reach";
}

TEST_F(QueryTest, TriggersAreInvisibleToQueriesUnlessAsked) {
  // The zone spans x = 1.5 to 2.5, ahead of the near wall, so a query that sees triggers must
  // report it first.
  GameObject& zone = TriggerBox("zone", {2, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, hit, PhysicsWorld::kInfinity, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->gameObject().name(), "zone");
  ASSERT_TRUE(physics->SphereCast({0, 0, 0}, 0.2f, {1, 0, 0}, hit, 100.0f, kAllLayers, QueryTriggers::Collide));
  EXPECT_EQ(&hit.collider->gameObject(), &zone);

  std::vector<Collider*> found;
  // This sphere lies wholly inside the zone and far from both walls, so the trigger option alone
  // decides between 0 and 1.
  EXPECT_EQ(physics->OverlapSphere({2, 0, 0}, 0.2f, found), 0);
  EXPECT_EQ(physics->OverlapSphere({2, 0, 0}, 0.2f, found, kAllLayers, QueryTriggers::Collide), 1);
}

TEST_F(QueryTest, OverlapSphereListsEachColliderOnceInIdOrder) {
  GameObject& body = Object("body", {0, 20, 0});
  body.AddComponent<Rigidbody>().SetUseGravity(false);
  // partB is made before partA although it comes later by name and along x, so only sorting by id
  // gives the order expected below.
  GameObject& partB = Object("partB", {0.5f, 20, 0}, &body.transform());
  partB.AddComponent<SphereCollider>(0.5f);
  GameObject& partA = Object("partA", {-0.5f, 20, 0}, &body.transform());
  partA.AddComponent<SphereCollider>(0.5f);
  std::vector<Collider*> found;
  // Room for more results than any query here returns, so a changed data pointer would mean that
  // the vector had been replaced.
  found.reserve(8);
  const Collider* const* before = found.data();

  ASSERT_EQ(physics->OverlapSphere({0, 20, 0}, 0.6f, found), 2);
  EXPECT_EQ(found[0], partB.GetComponent<Collider>());  // made first
  EXPECT_EQ(found[1], partA.GetComponent<Collider>());
  EXPECT_EQ(found.data(), before) << "the caller's storage is reused";

  // The sphere reaches back to x = 0.95. partB extends to x = 1 and partA only to x = 0, so one
  // part is touched.
  EXPECT_EQ(physics->OverlapSphere({1.2f, 20, 0}, 0.25f, found), 1);
  EXPECT_EQ(found[0], partB.GetComponent<Collider>());
  EXPECT_EQ(physics->OverlapSphere({0, 20, 0}, 0.6f, found, LayerBit(kGround)), 0);
  EXPECT_EQ(physics->OverlapSphere({0, 30, 0}, 1.0f, found), 0);
  EXPECT_TRUE(found.empty());

  RaycastHit hit;
  // partA's surface at x = -1 comes first on this ray. The parts have no Rigidbody of their own,
  // so the hit must give the one on their parent.
  ASSERT_TRUE(physics->Raycast({-5, 20, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, partA.GetComponent<Collider>());
  EXPECT_EQ(hit.rigidbody, body.GetComponent<Rigidbody>());
}

TEST_F(QueryTest, CollidersMovedByCodeAreFoundWhereTheyAreNow) {
  near_->transform().SetPosition({5, 50, 0});
  Frames(1);
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({0, 50, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  // The near wall's old place must be empty as well, otherwise this ray would still stop at 4.5.
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST_F(QueryTest, ShapesACastStartsInsideAreNotHit) {
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({5, 0, 0}, {1, 0, 0}, hit)) << "from inside the near wall";
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  // The start centre x = 5.2 is inside the near wall, which spans 4.5 to 5.5. Only the far wall
  // can stop the sphere, after 3.8 m.
  ASSERT_TRUE(physics->SphereCast({5.2f, 0, 0}, 0.5f, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  EXPECT_NEAR(hit.distance, 9.5f - 0.5f - 5.2f, 1e-3f);
}

TEST_F(QueryTest, MovingAParentMovesTheStaticCollidersUnderIt) {
  GameObject& block = Object("block", {0, 0, 0});
  GameObject& wall = Object("wall", {0, 0, 20}, &block.transform());
  wall.AddComponent<BoxCollider>(Vector3{4, 4, 1});
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 19.5f, 1e-3f);
  block.transform().SetPosition({0, 0, 5});  // between queries, without a step
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 24.5f, 1e-3f);
  // The parent's scale stretches the child's offset as well as its box: the centre goes to 5 + 2 *
  // 20 = 45, and the front face is 1 m before it.
  block.transform().SetLocalScale({1, 1, 2});
  ASSERT_TRUE(physics->Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 5.0f + 40.0f - 1.0f, 1e-3f) << "scaled along z: centre at 45, 2 m thick";
}

TEST(LayerMaskOf, NamesUnknownLayers) {
  EXPECT_EQ(LayerMaskOf({"Default", "Ground"}), LayerBit(0) | LayerBit(8));
  // An unknown name must throw instead of giving a mask that silently matches nothing.
  EXPECT_THROW(LayerMaskOf({"Nowhere"}), std::invalid_argument);
}

}  // namespace
}  // namespace physics_test
