// Physics components from templates: a two-piece ragdoll loads, its copy is jointed to its own
// pieces and falls apart under gravity; the setters' refusals are errors at the component's line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/HierarchyDump.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/ResourceError.h"
#include "engine/resources/Template.h"
#include "engine/resources/TemplateLibrary.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

// Uses values that the loader has to convert: a negative size and radius that load as positive,
// enums written by name, and ".." as a path from the joint's object to its parent, Hips. The
// floor's indices wind its two triangles to face up.
constexpr const char* kRagdoll = R"(
name: Doll
children:
  - name: Hips
    components:
      - Rigidbody: {mass: 3, drag: 0.2, angularDrag: 0.5, isKinematic: false, constraints: FreezeRotation}
      - BoxCollider: {size: [-0.6, 0.4, 0.4], center: [0, 0.1, 0]}
    children:
      - name: Spine
        position: [0, 0.5, 0]
        components:
          - Rigidbody: {mass: 1.5, useGravity: true}
          - CapsuleCollider: {radius: 0.2, height: 0.8, direction: Z}
          - CharacterJoint:
              connectedBody: ..
              anchor: [0, -0.25, 0]
              axis: [0, 1, 0]
              swingAxis: [1, 0, 0]
              lowTwistLimit: -15
              highTwistLimit: 15
              swing1Limit: 30
              swing2Limit: 20
      - name: Visor
        position: [0, 0.3, 0.2]
        components:
          - Rigidbody: {mass: 0.2}
          - SphereCollider: {radius: -0.1, isTrigger: true}
          - FixedJoint: {connectedBody: .., enableCollision: true}
  - name: Floor
    position: [0, -1, 0]
    components:
      - MeshCollider:
          vertices: [[-5, 0, -5], [5, 0, -5], [5, 0, 5], [-5, 0, 5]]
          indices: [0, 2, 1, 0, 3, 2]
)";

class PhysicsTemplates : public ::testing::Test {
 protected:
  // Runs after the members are built, so the library already refers to the registry when the
  // component types are added, and each test loads only after that.
  PhysicsTemplates() { RegisterPhysicsComponents(registry); }

  World world;
  ComponentRegistry registry;
  TemplateLibrary library{registry, nullptr, nullptr};
};

TEST_F(PhysicsTemplates, ARagdollLoadsAndItsCopyIsJointedToItsOwnPieces) {
  const Template& t = library.LoadFromText("Prefabs/doll", kRagdoll);
  PhysicsWorld physics(world);
  GameObject& copy = Instantiate(t, world);
  // The same checks run on the template and on its copy, so a value lost while copying fails in
  // the second pass only. The cast gives both list elements one type, without which the loop's
  // list could not be deduced.
  for (const GameObject* root : {&t.root(), static_cast<const GameObject*>(&copy)}) {
    const GameObject& hips = root->transform().Find("Hips")->gameObject();
    const auto* body = hips.GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 3.0f);
    EXPECT_FLOAT_EQ(body->drag(), 0.2f);
    EXPECT_FLOAT_EQ(body->angularDrag(), 0.5f);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(hips.GetComponent<BoxCollider>()->size(), Vector3(0.6f, 0.4f, 0.4f));  // folded like SetSize
    EXPECT_EQ(hips.GetComponent<BoxCollider>()->center(), Vector3(0, 0.1f, 0));

    const GameObject& spine = hips.transform().Find("Spine")->gameObject();
    const auto* capsule = spine.GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);
    EXPECT_FLOAT_EQ(capsule->height(), 0.8f);
    EXPECT_EQ(capsule->direction(), CapsuleDirection::Z);
    const auto* joint = spine.GetComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody(), body);  // the copy's own hips, not the template's
    EXPECT_EQ(joint->anchor(), Vector3(0, -0.25f, 0));
    EXPECT_EQ(joint->axis(), Vector3(0, 1, 0));
    EXPECT_EQ(joint->swingAxis(), Vector3(1, 0, 0));
    EXPECT_FLOAT_EQ(joint->lowTwistLimit(), -15.0f);
    EXPECT_FLOAT_EQ(joint->highTwistLimit(), 15.0f);
    EXPECT_FLOAT_EQ(joint->swing1Limit(), 30.0f);
    EXPECT_FLOAT_EQ(joint->swing2Limit(), 20.0f);

    const GameObject& visor = hips.transform().Find("Visor")->gameObject();
    EXPECT_FLOAT_EQ(visor.GetComponent<SphereCollider>()->radius(), 0.1f);
    EXPECT_TRUE(visor.GetComponent<SphereCollider>()->isTrigger());
    // body was looked up under the current root, so for the copy this fails if the reference still
    // leads into the template.
    EXPECT_EQ(visor.GetComponent<FixedJoint>()->connectedBody(), body);
    EXPECT_TRUE(visor.GetComponent<FixedJoint>()->enableCollision());

    EXPECT_EQ(root->transform().Find("Floor")->gameObject().GetComponent<MeshCollider>()->triangleCount(), 2u);
  }

  // The copy simulates: the joints act and the pieces fall together onto the floor.
  EXPECT_TRUE(copy.transform().Find("Hips/Spine")->gameObject().GetComponent<CharacterJoint>()->isActing());
  // Two seconds of physics steps alone, without world frames.
  for (int i = 0; i < 120; ++i) physics.Step(1.0f / 60.0f);
  const Vector3 hips = copy.transform().Find("Hips")->position();
  const Vector3 spine = copy.transform().Find("Hips/Spine")->position();
  // The hips start at y = 0 and the floor is at -1. Their box reaches 0.1 below the origin (centre
  // 0.1, half height 0.2) and frozen rotation keeps it level, so they come to rest near -0.9.
  EXPECT_LT(hips.y, -0.3f);
  EXPECT_GT(hips.y, -1.0f);  // resting on the floor, not through it
  // The joint's anchor starts 0.25 from both origins, so while it holds they can be at most about
  // 0.5 apart; the rest is slack for the solver.
  EXPECT_LT((spine - hips).Magnitude(), 0.8f);
}

TEST_F(PhysicsTemplates, ADumpReadsBackAsTheSameHierarchy) {
  const Template& t = library.LoadFromText("Prefabs/doll", kRagdoll);
  const std::string dump = DumpHierarchy(t.root(), registry);
  // Comparing two dumps cannot reveal a property that both leave out, so the object reference and
  // the enum are looked for by text first.
  EXPECT_THAT(dump, HasSubstr("connectedBody: \"..\""));
  EXPECT_THAT(dump, HasSubstr("constraints: FreezeRotation"));
  const Template& reloaded = library.LoadFromText("Prefabs/doll-dump", dump);
  // Comparing text covers the whole hierarchy without a field-by-field walk: whatever the first
  // dump wrote must survive loading and be written the same way again.
  EXPECT_EQ(DumpHierarchy(reloaded.root(), registry), dump);
}

TEST_F(PhysicsTemplates, RefusedValuesAreErrorsAtTheirComponent) {
  struct Case {
    const char* components;
    const char* message;
  };
  // Some values are refused for their range, such as a low twist limit of 30 above a high one of
  // 10, and others because a name is unknown, such as FreezeUp or sized. Child does exist in the
  // text built below but has no Rigidbody to connect to. The mesh has one vertex, so index 1 is
  // already out of range.
  const Case cases[] = {
      {"  - Rigidbody: {mass: 0}", "mass must be a positive number"},
      {"  - Rigidbody: {drag: -1}", "drag must be zero or more"},
      {"  - Rigidbody: {constraints: FreezeUp}", "FreezeUp"},
      {"  - Rigidbody: {}\n  - CharacterJoint: {lowTwistLimit: 30, highTwistLimit: 10}", "twist"},
      {"  - Rigidbody: {}\n  - CharacterJoint: {swing1Limit: 190}", "swing"},
      {"  - Rigidbody: {}\n  - FixedJoint: {connectedBody: Child}", "Child"},
      {"  - MeshCollider: {vertices: [[0, 0, 0]], indices: [0, 0, 1]}", "only 1 vertices"},
      {"  - CapsuleCollider: {direction: W}", "W"},
      {"  - BoxCollider: {sized: [1, 1, 1]}", "sized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.components);
    // The fragments are indented to sit under "components:", and the child is appended to every
    // case though only the FixedJoint one refers to it.
    const std::string text = std::string("name: Piece\ncomponents:\n") + c.components +
                             "\nchildren:\n  - name: Child\n";
    try {
      library.LoadFromText("Prefabs/piece", text);
      // Reached only when nothing was thrown. It is not fatal, so the remaining cases still run.
      ADD_FAILURE() << "loaded";
    } catch (const ResourceError& e) {
      // The library is given the name without an extension, and its errors show it with ".yaml"
      // added.
      EXPECT_THAT(e.what(), HasSubstr("Prefabs/piece.yaml:"));
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

}  // namespace
}  // namespace engine
