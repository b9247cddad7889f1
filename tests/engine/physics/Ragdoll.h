/*
 * Builds the pieces first, each with its body and collider, and only then the joints, because a
 * joint needs the Rigidbody of its parent piece. The result holds pointers to the pieces and, for
 * each joint, the anchor as seen from both sides, so the gap between the two points in world space
 * shows how far a joint has come apart.
 */
#pragma once
// A five-piece ragdoll (pelvis, chest, head, two legs) joined by character joints, standing
// with its pelvis at `pelvis`.

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

struct Ragdoll {
  // The pelvis is the root, so links[i] describes the joint of pieces[i + 1].
  std::array<engine::GameObject*, 5> pieces{};  // pelvis, chest, head, left leg, right leg
  struct Link {
    engine::GameObject* piece;
    engine::GameObject* parent;
    engine::Vector3 anchor;        // on the piece, its local space
    engine::Vector3 parentAnchor;  // the same point in the parent's local space
  };
  std::array<Link, 4> links{};
};

// The objects are created in `world`, and the returned pointers must not be used after they are
// destroyed. `layer` is applied to all five pieces.
inline Ragdoll MakeRagdoll(engine::World& world, const engine::Vector3& pelvis, int layer = 0) {
  using namespace engine;
  Ragdoll r;
  auto piece = [&](const char* name, const Vector3& offset, float mass) -> GameObject& {
    GameObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(pelvis + offset);
    o.AddComponent<Rigidbody>().SetMass(mass);
    return o;
  };
  GameObject& hips = piece("pelvis", {0, 0, 0}, 3.0f);
  hips.AddComponent<BoxCollider>(Vector3{0.35f, 0.2f, 0.2f});
  GameObject& chest = piece("chest", {0, 0.35f, 0}, 4.0f);
  chest.AddComponent<BoxCollider>(Vector3{0.4f, 0.45f, 0.22f});
  GameObject& head = piece("head", {0, 0.7f, 0}, 1.0f);
  head.AddComponent<SphereCollider>(0.12f);
  GameObject& left = piece("leftLeg", {-0.1f, -0.5f, 0}, 2.0f);
  left.AddComponent<CapsuleCollider>(0.08f, 0.8f);
  GameObject& right = piece("rightLeg", {0.1f, -0.5f, 0}, 2.0f);
  right.AddComponent<CapsuleCollider>(0.08f, 0.8f);
  r.pieces = {&hips, &chest, &head, &left, &right};

  auto join = [](GameObject& o, GameObject& parent, const Vector3& anchor, float swing1, float swing2) {
    auto& j = o.AddComponent<CharacterJoint>();
    j.SetAxis(Vector3::Up());
    j.SetSwingAxis(Vector3::Right());
    j.SetTwistLimits(-20.0f, 20.0f);
    j.SetSwingLimits(swing1, swing2);
    j.SetAnchor(anchor);
    j.SetConnectedBody(parent.GetComponent<Rigidbody>());
  };
  join(chest, hips, {0, -0.22f, 0}, 30.0f, 20.0f);
  join(head, chest, {0, -0.12f, 0}, 30.0f, 30.0f);
  join(left, hips, {0, 0.4f, 0}, 60.0f, 20.0f);
  join(right, hips, {0, 0.4f, 0}, 60.0f, 20.0f);
  // These repeat the anchors passed to join and must change with them and with the piece offsets.
  // For the chest, 0.35 - 0.22 = 0.13 above the pelvis; for the head, 0.7 - 0.12 - 0.35 = 0.23
  // above the chest.
  r.links = {{
      {&chest, &hips, {0, -0.22f, 0}, {0, 0.13f, 0}},
      {&head, &chest, {0, -0.12f, 0}, {0, 0.23f, 0}},
      {&left, &hips, {0, 0.4f, 0}, {-0.1f, -0.1f, 0}},
      {&right, &hips, {0, 0.4f, 0}, {0.1f, -0.1f, 0}},
  }};
  return r;
}

}  // namespace physics_test
