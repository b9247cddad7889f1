// The physics scene's slot look-ups stop the program on a broken handle: each case below breaks
// one invariant through the scene's internal entry points (nothing public can) and expects the
// assertion's "file:line: assertion failed: condition" line. Built only where ORVANE_ASSERT is
// compiled in (the asan build).

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/TransformWatch.h"

#if !defined(ORVANE_ASSERTIONS) || !ORVANE_ASSERTIONS
#error "SlotAssertionTest needs ORVANE_ASSERTIONS=1"
#endif

namespace physics_test {
namespace {

using namespace engine;

// A world whose first collider, "first", sat in slot 0 and left it (slot 0 is free, one
// generation on); "second" sits in slot 1, "body" holds slot 0 of the bodies.
struct Scene {
  World world;
  PhysicsWorld physics{world};
  detail::PhysicsScene& scene = *detail::FindScene(world);
  GameObject& first = world.CreateObject("first");
  GameObject& second = world.CreateObject("second");
  GameObject& body = world.CreateObject("body");

  Scene() {
    first.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    second.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    body.transform().SetPosition({0, 5, 0});
    body.AddComponent<Rigidbody>();
    body.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    physics.Step(1.0f / 60.0f);
    first.SetActive(false);
  }
};

struct DeathCase {
  const char* name;
  std::function<void(Scene&)> breakIt;
  const char* message;  // regular expression for standard error
};

class SlotAssertionTest : public ::testing::TestWithParam<DeathCase> {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(SlotAssertionTest, Aborts) {
  const DeathCase& c = GetParam();
  EXPECT_DEATH(
      {
        Scene s;
        c.breakIt(s);
      },
      c.message);
}

const DeathCase kCases[] = {
    {"IndexPastTheEnd", [](Scene& s) { s.scene.colliderRecord(1000); },
     R"(PhysicsScene\.h:[0-9]+: assertion failed: slot >= 0 && .*< records\.size\(\))"},
    {"NegativeIndex", [](Scene& s) { s.scene.bodyRecord(-1); },
     R"(assertion failed: slot >= 0 && .*< records\.size\(\))"},
    {"FreedSlot", [](Scene& s) { s.scene.colliderRecord(0); }, "collider slot is free"},
    {"HandleOfAnotherScene",
     [](Scene& s) {
       World other;
       PhysicsWorld otherPhysics(other);
       detail::FindScene(other)->Velocity(*s.body.GetComponent<Rigidbody>());
     },
     "body handle is not this scene's"},
    {"HandleOfABodyThatLeft",
     [](Scene& s) {
       Rigidbody& rb = *s.body.GetComponent<Rigidbody>();
       rb.SetEnabled(false);
       s.scene.Velocity(rb);
     },
     "body handle is not this scene's"},
    {"SlotFreedAndReused",
     [](Scene& s) {
       // A watch still holding slot 0 as it was before "first" left, after "third" took it.
       s.world.CreateObject("third").AddComponent<BoxCollider>(Vector3{1, 1, 1});
       detail::TransformWatch stale(s.scene);
       stale.dependents.push_back({detail::DependentKind::ColliderPose, 0, 0});
       s.scene.WatchedTransformChanged(stale, false);
     },
     "collider slot was freed and reused"},
    {"BulletObjectOfAnotherSlot",
     [](Scene& s) {
       btCollisionObject foreign;
       foreign.setUserIndex(1);  // "second"'s slot, but not its object
       s.scene.ColliderSlotOf(foreign, -1);
     },
     "Bullet object names another collider's slot"},
};

INSTANTIATE_TEST_SUITE_P(Physics, SlotAssertionTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DeathCase>& p) { return p.param.name; });

}  // namespace
}  // namespace physics_test
