// The small static utilities: material colour, particle emission and shape, quaternion to matrix.
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "framework/entities/Base.h"
#include "framework/entities/Material_Color.h"
#include "framework/entities/ParticleSystem_Emission.h"
#include "framework/entities/ParticleSystem_Shape.h"
#include "framework/entities/Quatertion_Matrix.h"

namespace Orvane {

// Alpha is written as 1 on each call, replacing whatever alpha the colour had.
void Material_Color::SetColor(engine::Material& material, float r, float g, float b) {
  material.SetColor(Entities::Base::materialColorValue, engine::Color(r, g, b, 1.0f));
}

// Drops color.a by going through the overload above: (1, 0, 0, 0.5) reaches the material as (1, 0,
// 0, 1).
void Material_Color::SetColor(engine::Material& material, const engine::Color& color) {
  SetColor(material, color.r, color.g, color.b);
}

void ParticleSystem_Emission::SetEmission(engine::ParticleSystem& system, bool enabled) {
  system.emission.enabled = enabled;
}

bool ParticleSystem_Emission::GetEmission(const engine::ParticleSystem& system) { return system.emission.enabled; }

void ParticleSystem_Emission::SetEmissionRate(engine::ParticleSystem& system, float rate) {
  system.emission.rateOverTime = rate;
}

void ParticleSystem_Shape::SetShapeType(engine::ParticleSystem& system, engine::ParticleShapeType type) {
  system.shape.type = type;
}

// Sets type and mesh together, since SetShapeType leaves the mesh pointer as it was. Only the
// address is stored, so the mesh must outlive its use by the system.
void ParticleSystem_Shape::SetShapeMesh(engine::ParticleSystem& system, const engine::Mesh& mesh) {
  system.shape.type = engine::ParticleShapeType::Mesh;
  system.shape.mesh = &mesh;
}

// Expects a unit quaternion, since nothing here normalises it. A quarter turn about z, q = (0, 0,
// 0.7071, 0.7071), gives zz = wz = 0.5, so the first column is (0, 1, 0): x turns into y.
engine::Matrix4x4 Quatertion_Matrix::ToMatrix(const engine::Quaternion& q) {
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  engine::Matrix4x4 m;  // identity: translation zero, last row (0, 0, 0, 1)
  m(0, 0) = 1.0f - 2.0f * (yy + zz);
  m(0, 1) = 2.0f * (xy - wz);
  m(0, 2) = 2.0f * (xz + wy);
  m(1, 0) = 2.0f * (xy + wz);
  m(1, 1) = 1.0f - 2.0f * (xx + zz);
  m(1, 2) = 2.0f * (yz - wx);
  m(2, 0) = 2.0f * (xz - wy);
  m(2, 1) = 2.0f * (yz + wx);
  m(2, 2) = 1.0f - 2.0f * (xx + yy);
  return m;
}

}  // namespace Orvane
