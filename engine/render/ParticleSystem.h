#pragma once
// engine::ParticleSystem — bursts and streams of coloured, fading, sized quads that face the
// camera, emitted from a sphere, a cone, a box or a mesh.
//
// The system runs on the world's scaled time: Update advances it by the frame's delta. It
// plays on start when main.playOnAwake is set. Stop ends the emission and lets live particles
// finish (or clears them); Clear removes them; emission.enabled switches emission without
// stopping. Particles live in a store of main.maxParticles reserved when playing starts (or by ReserveParticles), so a
// running system does not allocate. Draws with its first material (alpha-blended or additive
// particle materials), the particle's colour multiplying the material's.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class FieldVisitor;
class Mesh;

/// A value picked uniformly in [min, max] for each particle (constant when equal).
struct MinMax {
  float min = 1.0f;
  float max = 1.0f;
  constexpr MinMax() = default;
  constexpr MinMax(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads naturally
  constexpr MinMax(float min_, float max_) : min(min_), max(max_) {}
};

struct ParticleBurst {
  float time = 0.0f;      ///< seconds into the cycle
  int count = 10;
  int cycles = 1;         ///< how often it repeats in one cycle of the system
  float interval = 0.01f; ///< seconds between repeats
  static void VisitFields(FieldVisitor& visitor, ParticleBurst& burst);
};

enum class ParticleShapeType : std::uint8_t {
  Sphere,  ///< inside a sphere of `radius`, moving outwards
  Cone,    ///< from a disc of `radius` in the XY plane, along +Z, spread by `angle`
  Box,     ///< inside a box of `boxSize`, along +Z
  Mesh,    ///< on the triangles of `mesh`, along their normals
};

enum class ParticleSimulationSpace : std::uint8_t {
  Local,  ///< particles move with the system's object
  World,  ///< particles stay where they were emitted
};

enum class ParticleStopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };

class ParticleSystem final : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;  ///< seconds of one cycle
    bool loop = true;
    MinMax startLifetime{5.0f};
    MinMax startSpeed{5.0f};
    MinMax startSize{1.0f};
    Color startColorMin = Color::White();  ///< each particle's colour: a random blend of the two
    Color startColorMax = Color::White();
    float gravityModifier = 0.0f;          ///< times 9.81 m/s^2 downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    static void VisitFields(FieldVisitor& visitor, MainModule& m);
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  ///< particles per second
    std::vector<ParticleBurst> bursts;
    static void VisitFields(FieldVisitor& visitor, EmissionModule& m);
  };
  struct ShapeModule {
    bool enabled = true;  ///< off: every particle starts at the centre moving along +Z
    ParticleShapeType type = ParticleShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  ///< cone spread in degrees
    Vector3 boxSize = Vector3::One();
    const Mesh* mesh = nullptr;  ///< must outlive its use here
    static void VisitFields(FieldVisitor& visitor, ShapeModule& m);
  };
  /// Colour multiplied over each particle's life, from `start` at birth to `end` at death.
  struct ColorOverLifetimeModule {
    bool enabled = false;
    Color start = Color::White();
    Color end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    static void VisitFields(FieldVisitor& visitor, ColorOverLifetimeModule& m);
  };
  /// Size multiplied over each particle's life.
  struct SizeOverLifetimeModule {
    bool enabled = false;
    float start = 1.0f;
    float end = 0.0f;
    static void VisitFields(FieldVisitor& visitor, SizeOverLifetimeModule& m);
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;

  /// Starts playing from the beginning of a cycle when stopped, resumes when paused; bursts
  /// and the rate emit from the next Simulate on.
  void Play();
  /// Makes the store of main.maxParticles now rather than at the first Play(), for a system
  /// that must not allocate when it first plays during a level.
  void ReserveParticles();
  /// Stops emitting; live particles finish their lives unless cleared.
  void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
  /// Freezes the particles where they are until Play.
  void Pause();
  /// Removes every live particle.
  void Clear();
  /// Emits `count` particles at once (also when stopped).
  void Emit(int count);
  /// Advances the simulation by `seconds` (Update does this with the frame's delta).
  void Simulate(float seconds);

  /// Playing: emitting or with particles alive, and not paused.
  bool isPlaying() const { return playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !stopped_ && emission.enabled; }
  bool isPaused() const { return paused_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  Bounds bounds() const override;
  void Collect(DrawCollector& collector) const override;

  /// The template fields (RenderComponents.cpp): the Renderer's, then the modules as records
  /// (main, emission, shape, colorOverLifetime, sizeOverLifetime). The particles and the play
  /// state are not copied.
  static void VisitFields(FieldVisitor& visitor, ParticleSystem& system);

 protected:
  void Awake() override;
  void Update() override;
  bool ReceivesFrameCalls() const override { return true; }

 private:
  struct Particle {
    Vector3 position;  // in world or local space, as main.simulationSpace says
    Vector3 velocity;
    Color color;
    float size;
    float age;
    float lifetime;
  };

  void EmitOne();
  void EmitBursts(float from, float to);

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  bool playing_ = false;
  bool stopped_ = true;
  bool paused_ = false;
};

}  // namespace engine
