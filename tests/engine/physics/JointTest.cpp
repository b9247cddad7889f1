/*
 * Checks joints by their visible effect: bodies are built with the shared fixture, stepped for a
 * while, and then their anchors or relative poses are compared with what the joint should keep.
 * The cases cover a whole ragdoll, a rigid pair, a body held to the world, and a joint whose
 * partner is disabled or destroyed.
 */
#include <cmath>

#include "engine/physics/FixedJoint.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/engine/physics/Ragdoll.h"

namespace physics_test {
namespace {

class JointTest : public PhysicsTest {};

TEST_F(JointTest, ARagdollFallsOntoTheGroundAndSettles) {
  Ground(0.0f, {20, 0.2f, 20});  // thin, to catch tunnelling
  const Vector3 drop{0, 2.5f, 0};
  Ragdoll ragdoll = MakeRagdoll(world, drop);
  for (GameObject* p : ragdoll.pieces) Body(*p).AddForce({1.5f, 0, 0.5f}, ForceMode::VelocityChange);
  for (const auto& link : ragdoll.links) ASSERT_TRUE(link.piece->GetComponent<Joint>()->isActing());

  // Starts above any piece, so the first sample replaces it. Sampling after each frame catches a
  // brief dip that the final pose would hide; -0.1 is the middle of the slab, which spans -0.2 to
  // 0.
  float lowest = 100.0f;
  for (int frame = 0; frame < 600; ++frame) {
    Frames(1);
    for (GameObject* p : ragdoll.pieces) lowest = std::min(lowest, p->GetComponent<Collider>()->bounds().Min().y);
  }
  // The legs dent the 0.2 m ground briefly under the falling body's weight, and come back up.
  EXPECT_GT(lowest, -0.1f) << "no piece sank deep into or through the ground";
  for (GameObject* p : ragdoll.pieces) {
    SCOPED_TRACE(p->name());
    const Vector3 at = p->transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_LT(std::hypot(at.x - drop.x, at.z - drop.z), 4.0f) << "nothing flew off";
    EXPECT_LT(at.y, 0.3f) << "lying on the ground";
    EXPECT_GT(at.y, 0.07f) << "resting on it, not in it";
    const Rigidbody& body = Body(*p);
    EXPECT_TRUE(body.IsSleeping() || body.velocity().Magnitude() < 0.05f);
  }
  for (const auto& link : ragdoll.links) {
    SCOPED_TRACE(link.piece->name());
    // Each anchor is local to its own body. Taken to world space the two should coincide, so their
    // distance is the joint's error.
    const Vector3 a = link.piece->transform().TransformPoint(link.anchor);
    const Vector3 b = link.parent->transform().TransformPoint(link.parentAnchor);
    EXPECT_LT(Vector3::Distance(a, b), 0.03f) << "the joint held";
  }
}

TEST_F(JointTest, AFixedJointKeepsTwoBodiesInTheirRestPose) {
  Ground(0.0f);
  GameObject& a = Box("a", {0, 2, 0}, {1, 1, 1});
  GameObject& b = Box("b", {1.2f, 2.6f, 0}, {0.5f, 0.5f, 0.5f}, 0.5f);
  // Turned before the joint is added, so that the 30 degree yaw belongs to the rest pose.
  b.transform().SetEulerAngles({0, 30, 0});
  b.AddComponent<FixedJoint>().SetConnectedBody(&Body(a));
  // Measured in a's frame, because the pair falls and spins in world space. With a unrotated it
  // starts as (1.2, 0.6, 0).
  const Vector3 offset = a.transform().InverseTransformPoint(b.transform().position());
  Body(a).SetAngularVelocity({0, 0, 2});
  Frames(180);
  EXPECT_LT(Vector3::Distance(a.transform().InverseTransformPoint(b.transform().position()), offset), 0.02f);
  EXPECT_LT(Quaternion::Angle(Quaternion::Inverse(a.transform().rotation()) * b.transform().rotation(),
                              Quaternion::Euler(0, 30, 0)),
            1.5f);
}

TEST_F(JointTest, AJointToTheWorldHoldsAPendulumAtItsAnchor) {
  GameObject& bob = Sphere("bob", {1, 5, 0}, 0.2f);
  auto& joint = bob.AddComponent<CharacterJoint>();
  // From level with the pivot to hanging straight below it is a 90 degree turn, so the limits are
  // opened that far. The lowest point of the swing is y = 4.
  joint.SetSwingLimits(90.0f, 90.0f);
  joint.SetAnchor({-1, 0, 0});  // the pivot at (0, 5, 0)
  float lowest = 5.0f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    lowest = std::min(lowest, bob.transform().position().y);
    EXPECT_NEAR(Vector3::Distance(bob.transform().position(), {0, 5, 0}), 1.0f, 0.05f);
  }
  EXPECT_LT(lowest, 4.2f) << "it swung down";
}

TEST_F(JointTest, AJointActsOnlyWhileBothBodiesAreInTheWorld) {
  GameObject& a = Box("a", {0, 5, 0}, {1, 1, 1});
  GameObject& b = Box("b", {0, 6, 0}, {1, 1, 1});
  auto& joint = b.AddComponent<FixedJoint>();
  joint.SetConnectedBody(&Body(a));
  Frames(1);
  EXPECT_TRUE(joint.isActing());
  a.SetActive(false);
  // No frame runs in between: disabling the partner must stop the joint at once. After enabling it
  // again, a frame is run before the joint is checked.
  EXPECT_FALSE(joint.isActing());
  a.SetActive(true);
  Frames(1);
  EXPECT_TRUE(joint.isActing());
  world.DestroyImmediate(a);
  // Destroying the partner must clear the reference rather than leave it dangling; a null
  // connected body means the joint holds to the world.
  EXPECT_EQ(joint.connectedBody(), nullptr);
  Frames(1);
  EXPECT_TRUE(joint.isActing()) << "now held to the world";
}

}  // namespace
}  // namespace physics_test
