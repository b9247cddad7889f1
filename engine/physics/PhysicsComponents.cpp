/*
 * Connects the physics components to templates. VisitFields binds field names straight to private
 * members, bypassing the setters, so AfterLoad then feeds the members that need checking or
 * folding back through those setters. Derived classes visit their base's fields first. A joint's
 * connected body takes a longer path: FieldTraits defers the lookup of the object, and
 * Joint::AfterLoad then registers the joint with the body found.
 */
#include "engine/physics/PhysicsComponents.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace engine {

ORVANE_ENUM_NAMES(CapsuleDirection, {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"},
                  {CapsuleDirection::Z, "Z"})

ORVANE_ENUM_NAMES(RigidbodyConstraints, {RigidbodyConstraints::None, "None"},
                  {RigidbodyConstraints::FreezePositionX, "FreezePositionX"},
                  {RigidbodyConstraints::FreezePositionY, "FreezePositionY"},
                  {RigidbodyConstraints::FreezePositionZ, "FreezePositionZ"},
                  {RigidbodyConstraints::FreezeRotationX, "FreezeRotationX"},
                  {RigidbodyConstraints::FreezeRotationY, "FreezeRotationY"},
                  {RigidbodyConstraints::FreezeRotationZ, "FreezeRotationZ"},
                  {RigidbodyConstraints::FreezePosition, "FreezePosition"},
                  {RigidbodyConstraints::FreezeRotation, "FreezeRotation"},
                  {RigidbodyConstraints::FreezeAll, "FreezeAll"},
                  {RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
                   "FreezeRotationXZ"})

// A joint's connected body: a path to an object of the template with a Rigidbody on it, kept
// as the plain pointer the joint holds (copies point at the copy's body).
template <>
struct FieldTraits<Rigidbody*> {
  // Does not resolve the path itself: it hands the context a slot with the pointer's address and
  // the function that fills it. The pointer stays null until then, and the component must not move
  // in memory in the meantime.
  static void Load(Rigidbody*& body, const YamlNode& node, LoadContext& context) {
    // Cleared first, so a null node returns with the joint held to the world, whatever the pointer
    // held before.
    body = nullptr;
    if (node.IsNull()) return;
    if (!node.IsScalar()) context.Expected(node, "a path to an object of the template with a Rigidbody (\"../Hips\")");
    ReferenceSlot slot;
    slot.field = &body;
    // The lambda captures nothing and gets the field as void*, so the cast back must name the
    // exact type whose address went into slot.field. Returning false tells the caller that the
    // object has no Rigidbody.
    slot.assign = [](void* field, GameObject& target) {
      Rigidbody* found = target.GetComponent<Rigidbody>();
      *static_cast<Rigidbody**>(field) = found;
      return found != nullptr;
    };
    slot.component = typeid(Rigidbody);
    context.DeferReference(node, slot);
  }
  // Remap works on Component pointers, hence the cast up and the dynamic_cast back. A null result
  // stays null, which leaves the copied joint tied to the world.
  static void Copy(Rigidbody*& destination, Rigidbody* const& source, CloneContext& context) {
    destination = dynamic_cast<Rigidbody*>(context.Remap(static_cast<Component*>(source)));
  }
  // Writes the object that carries the body rather than the component, matching Load, which
  // expects a path to an object.
  static void Dump(Rigidbody* const& body, DumpContext& context) {
    context.Reference(body != nullptr ? &body->gameObject() : nullptr);
  }
};

// Bodies ----------------------------------------------------------------------------------------

void Rigidbody::VisitFields(FieldVisitor& v, Rigidbody& b) {
  v.Field("mass", b.mass_);
  v.Field("drag", b.drag_);
  v.Field("angularDrag", b.angularDrag_);
  v.Field("useGravity", b.useGravity_);
  v.Field("isKinematic", b.isKinematic_);
  v.Field("constraints", b.constraints_);
}

// Each value is passed to its own setter so that the setter's checks apply to what the template
// wrote. The two flags and the constraints are not passed on; they stand as loaded.
void Rigidbody::AfterLoad(Rigidbody& b) {
  b.SetMass(b.mass_);
  b.SetDrag(b.drag_);
  b.SetAngularDrag(b.angularDrag_);
}

// Colliders -------------------------------------------------------------------------------------

void Collider::VisitFields(FieldVisitor& v, Collider& c) {
  v.Field("isTrigger", c.isTrigger_);
  v.Field("center", c.center_);
}

void BoxCollider::VisitFields(FieldVisitor& v, BoxCollider& c) {
  Collider::VisitFields(v, c);
  v.Field("size", c.size_);
}

void BoxCollider::AfterLoad(BoxCollider& c) { c.SetSize(c.size_); }

void SphereCollider::VisitFields(FieldVisitor& v, SphereCollider& c) {
  Collider::VisitFields(v, c);
  v.Field("radius", c.radius_);
}

void SphereCollider::AfterLoad(SphereCollider& c) { c.SetRadius(c.radius_); }

void CapsuleCollider::VisitFields(FieldVisitor& v, CapsuleCollider& c) {
  Collider::VisitFields(v, c);
  v.Field("radius", c.radius_);
  v.Field("height", c.height_);
  v.Field("direction", c.direction_);
}

// Radius and height go through their setters one after the other, and direction is kept as loaded.
void CapsuleCollider::AfterLoad(CapsuleCollider& c) {
  c.SetRadius(c.radius_);
  c.SetHeight(c.height_);
}

void MeshCollider::VisitFields(FieldVisitor& v, MeshCollider& c) {
  Collider::VisitFields(v, c);
  v.Field("vertices", c.vertices_);
  v.Field("indices", c.indices_);
}

// Works on copies because moving the members themselves into SetMesh would leave them empty if its
// validation threw.
void MeshCollider::AfterLoad(MeshCollider& c) {
  std::vector<Vector3> vertices = c.vertices_;
  std::vector<std::uint32_t> indices = c.indices_;
  c.SetMesh(std::move(vertices), std::move(indices));
}

// Joints ----------------------------------------------------------------------------------------

void Joint::VisitFields(FieldVisitor& v, Joint& j) {
  v.Field("connectedBody", j.connected_);
  v.Field("anchor", j.anchor_);
  v.Field("enableCollision", j.enableCollision_);
}

void Joint::AfterLoad(Joint& j) {
  // The field wrote the pointer alone; register the joint with its body the way the setter does.
  Rigidbody* body = j.connected_;
  // SetConnectedBody will see no previous body and so will not unlist the joint. Erasing it here
  // keeps a joint that is already registered from being listed twice.
  if (body != nullptr) std::erase(body->connectedJoints_, &j);
  // Without this the setter would find body equal to connected_ and return early, leaving the
  // joint out of the body's list. That list is what ties the body to its joints, so the pointer
  // must be filled before AfterLoad runs.
  j.connected_ = nullptr;
  j.SetConnectedBody(body);
}

void CharacterJoint::VisitFields(FieldVisitor& v, CharacterJoint& j) {
  Joint::VisitFields(v, j);
  v.Field("axis", j.axis_);
  v.Field("swingAxis", j.swingAxis_);
  v.Field("lowTwistLimit", j.lowTwist_);
  v.Field("highTwistLimit", j.highTwist_);
  v.Field("swing1Limit", j.swing1_);
  v.Field("swing2Limit", j.swing2_);
}

// The base runs first, so the joint is registered with its body before its axes and limits are
// set.
void CharacterJoint::AfterLoad(CharacterJoint& j) {
  Joint::AfterLoad(j);
  j.SetAxis(j.axis_);
  j.SetSwingAxis(j.swingAxis_);
  // Low and high go in together because the order of the two is part of what is checked.
  j.SetTwistLimits(j.lowTwist_, j.highTwist_);
  j.SetSwingLimits(j.swing1_, j.swing2_);
}

void FixedJoint::VisitFields(FieldVisitor& v, FixedJoint& j) { Joint::VisitFields(v, j); }

void FixedJoint::AfterLoad(FixedJoint& j) { Joint::AfterLoad(j); }

// Registration ----------------------------------------------------------------------------------

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // These strings are the component names that templates use, so renaming one breaks the templates
  // that mention it.
  registry.Add<Rigidbody>("Rigidbody");
  registry.Add<BoxCollider>("BoxCollider");
  registry.Add<SphereCollider>("SphereCollider");
  registry.Add<CapsuleCollider>("CapsuleCollider");
  registry.Add<MeshCollider>("MeshCollider");
  registry.Add<CharacterJoint>("CharacterJoint");
  registry.Add<FixedJoint>("FixedJoint");
}

}  // namespace engine
