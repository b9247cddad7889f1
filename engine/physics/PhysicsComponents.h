#pragma once
// Registers the physics components for templates: "Rigidbody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "MeshCollider", "CharacterJoint" and "FixedJoint". Their
// field lists are the classes' own VisitFields (PhysicsComponents.cpp). Values the setters
// refuse (a mass that is not positive, twist limits out of order, a triangle index past the
// vertices) are errors at the component's line; values the setters fold (a negative size or
// radius) are folded the same way.
//
//   components:
//     - Rigidbody: {mass: 2, drag: 0.1, isKinematic: false, constraints: FreezeRotation}
//     - CapsuleCollider: {radius: 0.4, height: 1.6, direction: Y, center: [0, 0.8, 0]}
//     - CharacterJoint: {connectedBody: ../Hips, axis: [1, 0, 0], swing1Limit: 30}
//
// `connectedBody` is a path to an object of the template that carries a Rigidbody (`~` holds
// the body to the world). A MeshCollider lists its triangles as `vertices` ([x, y, z] each,
// local space) and `indices` (three per triangle).

namespace engine {

class ComponentRegistry;

/// Adds the physics components to `registry`.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
