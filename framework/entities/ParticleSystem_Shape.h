#pragma once
// Orvane::ParticleSystem_Shape — the shape particles are emitted from.

#include "engine/render/ParticleSystem.h"

namespace engine {
class Mesh;
}

namespace Orvane::ParticleSystem_Shape {

/// The shape module's type.
void SetShapeType(engine::ParticleSystem& system, engine::ParticleShapeType type);
/// Shape type = mesh, shape mesh = `mesh` (which must outlive its use by the system).
void SetShapeMesh(engine::ParticleSystem& system, const engine::Mesh& mesh);

}  // namespace Orvane::ParticleSystem_Shape
