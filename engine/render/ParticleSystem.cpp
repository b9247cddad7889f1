/*
 * Simulates particles on the CPU and writes them out as camera-facing quads. Each Simulate call
 * first ages, moves and compacts the living particles, then emits new ones for the time that
 * passed, so a newborn is not moved until the next call. Three flags steer this: playing_ lets
 * time advance, stopped_ ends emission while live particles finish, and paused_ freezes
 * everything. Collect and bounds read the resulting store, converting positions to world space
 * when the simulation is local.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/DrawCollector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
namespace {

// A constant draws no random number, so making a range constant also shifts the values that later
// picks receive.
float Pick(const MinMax& m) { return m.min == m.max ? m.min : Random::Range(m.min, m.max); }

Vector3 RandomUnitVector() {
  // Uniform on the sphere: z uniform in [-1, 1], angle uniform.
  const float z = Random::Range(-1.0f, 1.0f);
  const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
  // Radius of the circle at height z: z = 0.6 gives 0.8. The max keeps the root's argument from
  // going negative.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

}  // namespace

void ParticleSystem::Awake() {
  if (main.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(world().clock().deltaTime); }

void ParticleSystem::ReserveParticles() {
  // A negative count cast to size_t would become enormous, hence the test. Raising maxParticles
  // later can make the store grow during emission.
  if (main.maxParticles > 0) particles_.reserve(static_cast<std::size_t>(main.maxParticles));
}

// Resuming from a pause keeps the cycle time and the emission debt; starting after a stop resets
// both but leaves live particles in place. Calling it while already playing changes neither.
void ParticleSystem::Play() {
  ReserveParticles();
  if (paused_) {
    paused_ = false;
    return;
  }
  if (stopped_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
  }
  playing_ = true;
  stopped_ = false;
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
  stopped_ = true;
  // A paused system would not simulate, so its remaining particles could never finish.
  paused_ = false;
  if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
  if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Pause() {
  // Pausing an idle system is ignored; otherwise the next Play would merely clear the flag and not
  // start it.
  if (playing_) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap the new particle is dropped; no older one is replaced.
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  Vector3 position;
  Vector3 direction = Vector3::Forward();
  if (shape.enabled) {
    switch (shape.type) {
      case ParticleShapeType::Sphere: {
        direction = RandomUnitVector();
        // The cube root spreads particles evenly through the volume: half of them land beyond
        // about 0.79 of the radius.
        position = direction * (shape.radius * std::cbrt(Random::Value()));
        break;
      }
      case ParticleShapeType::Cone: {
        const float a = Random::Range(0.0f, 2.0f * Mathf::PI);
        // The square root spreads particles evenly over the disc: a quarter of them land within
        // half the radius.
        const float rho = std::sqrt(Random::Value());
        const Vector3 disc{rho * std::cos(a), rho * std::sin(a), 0.0f};
        position = disc * shape.radius;
        // The clamp stays clear of 90 degrees, where the tangent blows up. The tilt grows with the
        // distance from the axis: straight ahead at the centre, the full angle at the rim.
        const float spread = std::tan(Mathf::Clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        direction = Vector3(disc.x * spread, disc.y * spread, 1.0f).Normalized();
        break;
      }
      case ParticleShapeType::Box: {
        position = {Random::Range(-0.5f, 0.5f) * shape.boxSize.x, Random::Range(-0.5f, 0.5f) * shape.boxSize.y,
                    Random::Range(-0.5f, 0.5f) * shape.boxSize.z};
        break;
      }
      case ParticleShapeType::Mesh: {
        const Mesh* m = shape.mesh;
        if (m == nullptr || m->indices().size() < 3) break;
        const std::size_t triangles = m->indices().size() / 3;
        // Triangles are picked by number, not by area, so small ones receive as many particles as
        // large ones.
        const auto t = static_cast<std::size_t>(Random::Range(0, static_cast<int>(triangles))) * 3;
        const Vector3& p0 = m->vertices()[m->indices()[t]];
        const Vector3& p1 = m->vertices()[m->indices()[t + 1]];
        const Vector3& p2 = m->vertices()[m->indices()[t + 2]];
        float u = Random::Value(), v = Random::Value();
        // Points beyond the diagonal are folded back into the triangle, which keeps the spread
        // even: (0.8, 0.6) becomes (0.2, 0.4).
        if (u + v > 1.0f) {
          u = 1.0f - u;
          v = 1.0f - v;
        }
        position = p0 + (p1 - p0) * u + (p2 - p0) * v;
        const Vector3 face = Vector3::Cross(p1 - p0, p2 - p0).Normalized();
        // A triangle without area has no usable normal, so its particles go up.
        direction = face.SqrMagnitude() > 0.0f ? face : Vector3::Up();
        break;
      }
    }
  }
  Particle p;
  const float speed = Pick(main.startSpeed);
  // The space is not stored with the particle: changing main.simulationSpace while particles live
  // makes their positions be read in the other space.
  if (main.simulationSpace == ParticleSimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(position);
    p.velocity = t.TransformDirection(direction) * speed;
  } else {
    p.position = position;
    p.velocity = direction * speed;
  }
  p.color = Color::Lerp(main.startColorMin, main.startColorMax, Random::Value());
  p.size = Pick(main.startSize);
  p.age = 0.0f;
  // The floor keeps Collect's age / lifetime from dividing by zero.
  p.lifetime = std::max(1e-3f, Pick(main.startLifetime));
  particles_.push_back(p);
}

void ParticleSystem::EmitBursts(float from, float to) {
  // Every burst repeat whose time falls in [from, to).
  for (const ParticleBurst& b : emission.bursts) {
    for (int c = 0; c < std::max(1, b.cycles); ++c) {
      // With time 1, interval 0.5 and 3 cycles, the repeats fall at 1, 1.5 and 2 seconds. The
      // half-open range keeps a repeat on the border of two steps from firing twice.
      const float at = b.time + static_cast<float>(c) * b.interval;
      if (at >= from && at < to) Emit(b.count);
    }
  }
}

void ParticleSystem::Simulate(float seconds) {
  if (!playing_ || paused_ || seconds <= 0.0f) return;

  // Age and move the living.
  Vector3 gravity = Vector3(0.0f, -9.81f * main.gravityModifier, 0.0f) * seconds;
  if (main.simulationSpace == ParticleSimulationSpace::Local && main.gravityModifier != 0.0f) {
    // Gravity points down in the world, so a rotated system needs it turned into its own space.
    gravity = transform().InverseTransformDirection(gravity);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) continue;
    p.velocity += gravity;
    p.position += p.velocity * seconds;
    // Survivors slide down over the dead in their old order, without a second buffer.
    particles_[kept++] = p;
  }
  particles_.resize(kept);

  // Emit for the time that passed.
  if (!stopped_) {
    float from = time_;
    float remaining = seconds;
    // The elapsed time is cut at each cycle end: 0.1 s from 4.95 in a 5 s loop covers 4.95 to 5,
    // then 0 to 0.05, so bursts on both sides fire.
    while (remaining > 0.0f) {
      const float step = std::min(remaining, main.duration - from);
      if (emission.enabled) {
        // Fractions of a particle carry over: at 10 per second and 0.016 s steps the debt grows by
        // 0.16, and the seventh step reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emission.rateOverTime * step;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
        EmitBursts(from, from + step);
      }
      remaining -= step;
      from += step;
      if (from >= main.duration) {
        if (!main.loop) {
          stopped_ = true;
          break;
        }
        from = 0.0f;
      }
      // With a duration of zero the step is zero too, and remaining would never run out.
      if (main.duration <= 0.0f) break;
    }
    time_ = std::min(from, main.duration);
  }
  // Playing ends here once emission has stopped and the last particle has died.
  if (stopped_ && particles_.empty()) playing_ = false;
}

Bounds ParticleSystem::bounds() const {
  const Transform& t = transform();
  if (particles_.empty()) return Bounds(t.position(), Vector3::Zero());
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4 m = t.localToWorldMatrix();
  // Starting from the first particle keeps the box from stretching to the world origin.
  Vector3 lo = local ? m.MultiplyPoint3x4(particles_[0].position) : particles_[0].position, hi = lo;
  float size = 0.0f;
  for (const Particle& p : particles_) {
    const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
    size = std::max(size, p.size);
  }
  const Vector3 pad = Vector3::One() * (size * 0.5f);
  Bounds b;
  b.SetMinMax(lo - pad, hi + pad);
  return b;
}

void ParticleSystem::Collect(DrawCollector& collector) const {
  const Material* material = MaterialAt(0);
  if (material == nullptr || particles_.empty()) return;
  const Bounds b = bounds();
  if (!collector.IsVisible(b)) return;
  const CameraView& view = collector.view();
  const bool local = main.simulationSpace == ParticleSimulationSpace::Local;
  const Matrix4x4 m = transform().localToWorldMatrix();
  const auto n = static_cast<std::uint32_t>(particles_.size());
  DrawCollector::DynamicSpan span = collector.AddDynamic(*this, *material, Overrides(0), n * 4, n * 6, b.center);
  for (std::uint32_t i = 0; i < n; ++i) {
    const Particle& p = particles_[i];
    // Stays below 1, since Simulate removes particles that reach their lifetime. Age 1.25 of 5
    // gives 0.25, so a size fading from 1 to 0 is scaled by 0.75.
    const float life = p.age / p.lifetime;
    Color c = p.color;
    if (colorOverLifetime.enabled) c = c * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, life);
    float size = p.size;
    if (sizeOverLifetime.enabled) size *= Mathf::Lerp(sizeOverLifetime.start, sizeOverLifetime.end, life);
    const Vector3 centre = local ? m.MultiplyPoint3x4(p.position) : p.position;
    // The size is in world units: the object's scale moves local centres but does not enlarge the
    // quads.
    const Vector3 r = view.right * (size * 0.5f), u = view.up * (size * 0.5f);
    const Color32 c32 = Color32::From(c);
    DynamicVertex* v = &span.vertices[i * 4];
    v[0] = {centre - r - u, {0, 0}, c32};
    v[1] = {centre - r + u, {0, 1}, c32};
    v[2] = {centre + r + u, {1, 1}, c32};
    v[3] = {centre + r - u, {1, 0}, c32};
    std::uint32_t* idx = &span.indices[i * 6];
    const std::uint32_t k = i * 4;
    // Two triangles, clockwise as the camera sees them, share the diagonal from corner 0 to 2;
    // particle 2 writes 8, 9, 10 and 8, 10, 11.
    idx[0] = k;
    idx[1] = k + 1;
    idx[2] = k + 2;
    idx[3] = k;
    idx[4] = k + 2;
    idx[5] = k + 3;
  }
}

}  // namespace engine
