/*
 * Checks how rigid bodies fall, rest, sleep, take forces, follow or push as kinematic bodies, and
 * refuse bad settings. Most tests build objects with the fixture's helpers, change a body, advance
 * the simulation with Frames and compare the result with a value worked out by hand for steps of
 * 1/60 s. Two tests create their own World and PhysicsWorld instead: one to start each case
 * afresh, the other to use a body before any physics exists.
 */
#include <cmath>
#include <stdexcept>

#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class RigidbodyTest : public PhysicsTest {};

struct RestCase {
  const char* name;
  float expectedY;  // centre height at rest on ground whose top is at 0
};

TEST_F(RigidbodyTest, BodiesFallOntoABoxAndRestAtTheirHeight) {
  Ground(0.0f);
  // Matched by index with `objects` below, so both lists must keep the same order.
  const RestCase cases[] = {
      {"box", 0.5f},      // 1 m cube
      {"sphere", 0.25f},  // radius 0.25
      {"capsule", 1.0f},  // 2 m upright capsule, rotation frozen so it cannot topple
      {"scaled", 1.0f},   // 1 m cube under a scale of 2
  };
  GameObject& box = Box("box", {-4, 3, 0}, {1, 1, 1});
  GameObject& sphere = Sphere("sphere", {-1, 2, 0}, 0.25f);
  GameObject& capsule = Object("capsule", {2, 4, 0});
  capsule.AddComponent<Rigidbody>().SetConstraints(RigidbodyConstraints::FreezeRotation);
  capsule.AddComponent<CapsuleCollider>(0.5f, 2.0f);
  GameObject& scaled = Box("scaled", {5, 3, 0}, {1, 1, 1});
  scaled.transform().SetLocalScale({2, 2, 2});

  // Four seconds, ample for the longest drop here (3 m, the capsule) and for the bodies to settle.
  Frames(240);
  GameObject* objects[] = {&box, &sphere, &capsule, &scaled};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const Vector3 p = objects[i]->transform().position();
    EXPECT_NEAR(p.y, cases[i].expectedY, 0.01f);
    EXPECT_NEAR(Body(*objects[i]).velocity().Magnitude(), 0.0f, 0.05f);
  }
}

TEST_F(RigidbodyTest, VelocityChangeAddsExactlyItsValueWhateverTheMass) {
  // The comparisons below are exact on purpose. Turning the change into an impulse and dividing by
  // the mass again could round for a mass such as 3.7, while the components of `change` and their
  // doubles are exact floats.
  const float masses[] = {0.01f, 1.0f, 3.7f, 250.0f, 1.0e4f};
  const Vector3 change{1.5f, -2.25f, 3.0f};
  int i = 0;
  for (float mass : masses) {
    SCOPED_TRACE(mass);
    // Spaced 10 m apart so that the 1 m cubes cannot touch and alter each other's velocity.
    GameObject& o = Box("b" + std::to_string(i), {10.0f * static_cast<float>(i), 5, 0}, {1, 1, 1}, mass);
    ++i;
    Rigidbody& body = Body(o);
    body.SetUseGravity(false);
    body.SetDrag(0.0f);
    body.AddForce(change, ForceMode::VelocityChange);
    EXPECT_EQ(body.velocity(), change);
    body.AddForce(change, ForceMode::VelocityChange);
    EXPECT_EQ(body.velocity(), change * 2.0f);
  }
  Frames(1);
  // With no gravity, drag or contact, a step must leave the velocity exactly as it was. `i` now
  // holds the number of bodies made.
  for (int k = 0; k < i; ++k) {
    EXPECT_EQ(Body(*world.Find("b" + std::to_string(k))).velocity(), change * 2.0f) << "after a step, body " << k;
  }
}

TEST_F(RigidbodyTest, ImpulseAndForceScaleWithMass) {
  GameObject& heavy = Box("heavy", {0, 5, 0}, {1, 1, 1}, 4.0f);
  Rigidbody& body = Body(heavy);
  body.SetUseGravity(false);
  body.AddForce({8, 0, 0}, ForceMode::Impulse);
  // An impulse acts at once, without a step: 8 / 4 kg = 2 m/s.
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-6f);

  // A force acts over the whole next step: 8 N on 4 kg for 1/60 s adds 2/60 m/s.
  body.AddForce({0, 8, 0}, ForceMode::Force);
  Frames(1);
  EXPECT_NEAR(body.velocity().y, 2.0f / 60.0f, 1e-5f);
  Frames(1);  // and then stops
  EXPECT_NEAR(body.velocity().y, 2.0f / 60.0f, 1e-5f);

  // An acceleration ignores the mass: 3 / 60 m/s is expected, not a quarter of it.
  body.AddForce({0, 0, 3}, ForceMode::Acceleration);
  Frames(1);
  EXPECT_NEAR(body.velocity().z, 3.0f / 60.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DragDecaysTheVelocityExponentially) {
  GameObject& o = Sphere("s", {0, 5, 0}, 0.5f);
  Rigidbody& body = Body(o);
  body.SetUseGravity(false);
  body.SetDrag(1.0f);
  body.SetVelocity({10, 0, 0});
  Frames(60);
  // One second at drag 1 leaves 10 / e, about 3.679. Multiplying by (1 - 1/60) in each step would
  // give about 3.648, which the tolerance rejects.
  EXPECT_NEAR(body.velocity().x, 10.0f * std::exp(-1.0f), 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyPushesADynamicOne) {
  struct Case {
    const char* name;
    bool throughTransform;
  };
  // Both ways of moving a kinematic body must give the same result. Each case has its own world,
  // so the second does not start with a box already pushed away.
  for (const Case& c : {Case{"MovePosition", false}, Case{"transform", true}}) {
    SCOPED_TRACE(c.name);
    World w;
    PhysicsWorld p(w);
    GameObject& ground = w.CreateObject("ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>(Vector3{40, 1, 40});
    GameObject& pushed = w.CreateObject("pushed");
    pushed.transform().SetPosition({0, 0.5f, 0});
    pushed.AddComponent<Rigidbody>();
    pushed.AddComponent<BoxCollider>(Vector3{1, 1, 1});
    GameObject& pusher = w.CreateObject("pusher");
    // The pusher's front starts at x = -1.5 and the box's back face is at -0.5, so they meet after
    // 1 m, around frame 20.
    pusher.transform().SetPosition({-2, 0.5f, 0});
    Rigidbody& kinematic = pusher.AddComponent<Rigidbody>();
    kinematic.SetKinematic(true);
    pusher.AddComponent<BoxCollider>(Vector3{1, 1, 1});

    for (int frame = 1; frame <= 90; ++frame) {
      const Vector3 target{-2.0f + 3.0f * static_cast<float>(frame) / 60.0f, 0.5f, 0};  // 3 m/s along +x
      if (c.throughTransform) {
        pusher.transform().SetPosition(target);
      } else {
        kinematic.MovePosition(target);
      }
      // The target is set before the frame and the step, so the check after them sees the pose
      // this step produced.
      w.RunFrame(kFrame);
      p.Step(kFrame);
      EXPECT_NEAR(pusher.transform().position().x, target.x, 1e-4f);
    }
    // The pusher travelled 4.5 m and its front passed x = 3: the box went ahead of it.
    EXPECT_GT(pushed.transform().position().x, 2.4f);
    // Nothing sets this velocity directly; it must come from the 0.05 m moved in each step.
    EXPECT_NEAR(kinematic.velocity().x, 3.0f, 1e-3f);
  }
}

TEST_F(RigidbodyTest, ABodyLetGoTakesTheVelocityGivenRightAfter) {
  // As a ragdoll bone does: kinematic while animated, then dynamic with the runner's momentum.
  GameObject& o = Sphere("bone", {0, 5, 0}, 0.2f);
  Rigidbody& body = Body(o);
  body.SetKinematic(true);
  Frames(2);
  o.transform().SetPosition({1, 5, 0});
  Frames(1);  // swept: 1 m in 1/60 s
  body.SetKinematic(false);
  // The sweep amounted to 60 m/s. None of it may remain on release, or the bone would shoot off
  // along x.
  EXPECT_EQ(body.velocity(), Vector3::Zero());
  body.SetUseGravity(false);
  body.SetVelocity({0, 0, 6});
  Frames(1);
  EXPECT_NEAR(body.velocity().z, 6.0f, 1e-5f);
  // One step at 6 m/s is 0.1 m, and x stays where the sweep ended.
  EXPECT_NEAR(o.transform().position().z, 0.1f, 1e-4f);
  EXPECT_NEAR(o.transform().position().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsAndKeepsTheVelocity) {
  GameObject& o = Sphere("s", {0, 5, 0}, 0.5f);
  Rigidbody& body = Body(o);
  body.SetUseGravity(false);
  body.SetVelocity({1, 0, 0});
  Frames(1);
  o.transform().SetPosition({100, 7, -3});
  Frames(1);
  // The step starts from the new position and adds the old velocity, 1/60 m. The jump itself must
  // not count as motion, which would show up as a huge velocity.
  EXPECT_NEAR(o.transform().position().x, 100.0f + 1.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(o.transform().position().y, 7.0f, 1e-5f);
  EXPECT_NEAR(body.velocity().x, 1.0f, 1e-6f);
}

TEST_F(RigidbodyTest, FrozenAxesDoNotMove) {
  Ground(0.0f);
  GameObject& o = Box("b", {0, 3, 0}, {1, 1, 1});
  Rigidbody& body = Body(o);
  body.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
  body.SetVelocity({5, 0, 2});
  body.SetAngularVelocity({3, 3, 3});
  // After half a second the box is still in the air, so no contact with the ground affects the
  // result. The frozen axis and the rotation are compared strictly, while z only has to show that
  // free axes still move.
  Frames(30);
  EXPECT_FLOAT_EQ(o.transform().position().x, 0.0f);
  EXPECT_GT(o.transform().position().z, 0.1f);
  EXPECT_EQ(o.transform().rotation(), Quaternion::Identity());
}

TEST_F(RigidbodyTest, RestingBodiesFallAsleepAndWakeWhenTouched) {
  Ground(0.0f);
  // Placed exactly at its resting height, so it has nothing to fall before it can go to sleep.
  GameObject& o = Box("b", {0, 0.5f, 0}, {1, 1, 1});
  Rigidbody& body = Body(o);
  EXPECT_FALSE(body.IsSleeping());
  Frames(240);
  EXPECT_TRUE(body.IsSleeping());
  body.WakeUp();
  EXPECT_FALSE(body.IsSleeping());
  body.Sleep();
  EXPECT_TRUE(body.IsSleeping());
  // Adding a force must wake the body by itself; otherwise the change would have no effect in the
  // next step.
  body.AddForce({0, 3, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(body.IsSleeping());
  Frames(1);
  EXPECT_GT(o.transform().position().y, 0.5f);
}

TEST_F(RigidbodyTest, GravityCanBeSwitchedOffPerBodyAndChangedForTheWorld) {
  GameObject& floating = Sphere("floating", {0, 5, 0}, 0.5f);
  Body(floating).SetUseGravity(false);
  GameObject& falling = Sphere("falling", {5, 5, 0}, 0.5f);
  physics->SetGravity({0, -20, 0});
  Frames(30);
  EXPECT_FLOAT_EQ(floating.transform().position().y, 5.0f);
  // 30 steps are half a second: -20 * 0.5 = -10 m/s.
  EXPECT_NEAR(Body(falling).velocity().y, -10.0f, 0.01f);
}

TEST_F(RigidbodyTest, ExplosionPushesBodiesAwayWithinItsRadius) {
  GameObject& near = Sphere("near", {2, 0, 0}, 0.5f);
  GameObject& far = Sphere("far", {-20, 0, 0}, 0.5f);
  physics->SetGravity({});
  Body(near).AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::VelocityChange);
  Body(far).AddExplosionForce(10.0f, {0, 0, 0}, 5.0f, 0.0f, ForceMode::VelocityChange);
  // The push fades linearly to zero at the radius: 10 * (1 - 2/5) = 6. The distance is taken to
  // the body's centre; taken to its surface at 1.5 m, the result would be 7.
  EXPECT_NEAR(Body(near).velocity().x, 10.0f * (1.0f - 2.0f / 5.0f), 1e-4f);
  EXPECT_EQ(Body(far).velocity(), Vector3::Zero());
}

TEST_F(RigidbodyTest, BadSettingsAreRefusedWithTheObjectsName) {
  GameObject& o = Box("crate", {0, 0, 0}, {1, 1, 1});
  Rigidbody& body = Body(o);
  // NaN needs its own case because every ordered comparison with it is false, so a plain `mass <=
  // 0` test would let it through.
  for (float mass : {0.0f, -1.0f, std::nanf("")}) {
    try {
      body.SetMass(mass);
      ADD_FAILURE() << "mass " << mass << " accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("\"crate\""), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(body.SetDrag(-0.5f), std::invalid_argument);
  // Refused values must leave the earlier mass in place.
  EXPECT_FLOAT_EQ(body.mass(), 1.0f);
}

TEST_F(RigidbodyTest, AMeshColliderCannotBePartOfADynamicBody) {
  GameObject& o = Object("terrain");
  Rigidbody& body = o.AddComponent<Rigidbody>();
  // The body has to be kinematic before the mesh is added, since a mesh on a dynamic body is
  // refused, as the second half shows.
  body.SetKinematic(true);
  o.AddComponent<MeshCollider>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, std::vector<std::uint32_t>{0, 1, 2});
  EXPECT_THROW(body.SetKinematic(false), std::logic_error);
  // The failed switch must not leave the body half changed.
  EXPECT_TRUE(body.isKinematic());

  GameObject& other = Object("other");
  other.AddComponent<Rigidbody>();
  EXPECT_THROW(other.AddComponent<MeshCollider>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
                                                std::vector<std::uint32_t>{0, 1, 2}),
               std::logic_error);
}

TEST(RigidbodyOutsideAWorld, KeepsItsVelocityUntilAPhysicsWorldAdoptsIt) {
  World world;
  GameObject& o = world.CreateObject("early");
  o.transform().SetPosition({0, 10, 0});
  Rigidbody& body = o.AddComponent<Rigidbody>();
  o.AddComponent<SphereCollider>(0.5f);
  body.SetVelocity({2, 0, 0});
  body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(body.isInPhysicsWorld());
  // With no physics world yet, the body keeps the sum itself: 2 + 1 = 3. The extra parentheses
  // stop the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(body.velocity(), (Vector3{3, 0, 0}));

  // Constructing the physics world takes in bodies that already exist, with their velocity. It is
  // declared after `world`, so it is destroyed first.
  PhysicsWorld physics(world);
  EXPECT_TRUE(body.isInPhysicsWorld());
  EXPECT_EQ(body.velocity(), (Vector3{3, 0, 0}));
  physics.Step(1.0f / 60.0f);
  EXPECT_NEAR(o.transform().position().x, 3.0f / 60.0f, 1e-5f);
}

}  // namespace
}  // namespace physics_test
