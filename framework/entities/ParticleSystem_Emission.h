#pragma once
// Orvane::ParticleSystem_Emission — a particle system's emission switch and rate.

namespace engine {
class ParticleSystem;
}

namespace Orvane::ParticleSystem_Emission {

/// The emission module's enabled flag.
void SetEmission(engine::ParticleSystem& system, bool enabled);
bool GetEmission(const engine::ParticleSystem& system);
/// Emission rate over time = constant `rate` (particles per second).
void SetEmissionRate(engine::ParticleSystem& system, float rate);

}  // namespace Orvane::ParticleSystem_Emission
