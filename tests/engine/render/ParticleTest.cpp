// Particle systems and trails, simulated without drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Steps particle systems and trails by hand with fixed time steps and compares counts and bounds,
// without drawing. The fixture seeds the random numbers before adding the system, and turns off
// steady emission so that a test gets the particles it asks for. Most tests call Simulate
// directly; the scaled-time and trail tests go through the world's frames instead.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Random::Seed(7);
    system = &world.CreateObject("fx").AddComponent<ParticleSystem>();
    system->emission.rateOverTime = 0.0f;
    system->main.startLifetime = 1.0f;
  }
  World world;
  // Points to a component that the world holds, so it is valid for as long as the world keeps the
  // object.
  ParticleSystem* system = nullptr;
};

TEST_F(ParticleTest, BurstsFireOnTheirTimesAndRatesEmitOverTime) {
  // A burst is time, count, number of repeats and interval: the second one fires 5 at 0.5 s and 5
  // more at 0.6 s. The long lifetime keeps deaths out of the counts.
  system->emission.bursts = {{0.0f, 10}, {0.5f, 5, 2, 0.1f}};
  system->main.startLifetime = 10.0f;
  system->Simulate(0.25f);
  EXPECT_EQ(system->particleCount(), 10);
  system->Simulate(0.3f);  // to 0.55 s: the first repeat of the second burst
  EXPECT_EQ(system->particleCount(), 15);
  system->Simulate(0.1f);  // 0.65 s: the second repeat
  EXPECT_EQ(system->particleCount(), 20);

  system->Clear();
  system->emission.bursts.clear();
  system->emission.rateOverTime = 30.0f;
  // Sixty steps make one second, so a rate of 30 gives 30 particles; rounding of the summed steps
  // may shift one across the end.
  for (int i = 0; i < 60; ++i) system->Simulate(1.0f / 60.0f);
  EXPECT_NEAR(system->particleCount(), 30, 1);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetime) {
  system->emission.bursts = {{0.0f, 8}};
  system->main.loop = false;
  system->main.duration = 0.5f;
  system->Simulate(0.1f);
  EXPECT_EQ(system->particleCount(), 8);
  EXPECT_TRUE(system->isPlaying());
  system->Simulate(0.5f);  // the cycle ends: no more emission
  EXPECT_FALSE(system->isEmitting());
  // Still playing although emission has ended, because the eight particles are about 0.5 s old and
  // live for 1 s.
  EXPECT_TRUE(system->isPlaying());
  system->Simulate(0.55f);  // born at the end of the first step, every particle is now past 1 s
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleTest, StopPauseClearAndEmissionSwitch) {
  system->emission.rateOverTime = 100.0f;
  system->main.startLifetime = 5.0f;
  system->Simulate(0.1f);
  const int before = system->particleCount();
  // A rate of 100 over 0.1 s makes about 10; the loose limit just ensures there is something to
  // count.
  EXPECT_GT(before, 5);
  system->emission.enabled = false;
  system->Simulate(0.1f);
  EXPECT_EQ(system->particleCount(), before);
  system->emission.enabled = true;
  system->Pause();
  system->Simulate(0.1f);
  EXPECT_EQ(system->particleCount(), before);
  // Leaves the pause first, so that what follows tests Stop on a running system.
  system->Play();
  system->Stop();
  system->Simulate(0.1f);
  EXPECT_EQ(system->particleCount(), before);  // stopped: the living go on
  EXPECT_TRUE(system->isPlaying());
  system->Stop(ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(system->particleCount(), 0);
  EXPECT_FALSE(system->isPlaying());
  system->Emit(3);  // emitting by hand works while stopped
  EXPECT_EQ(system->particleCount(), 3);
  // Three are alive and three more are asked for; the limit of 4 lets one through.
  system->main.maxParticles = 4;
  system->Emit(3);
  EXPECT_EQ(system->particleCount(), 4);
}

TEST_F(ParticleTest, ShapesPlaceAndAimTheirParticles) {
  system->main.startSpeed = 1.0f;
  system->main.startLifetime = 100.0f;
  system->main.simulationSpace = ParticleSimulationSpace::World;
  system->transform().SetPosition({10, 0, 0});

  system->shape.type = ParticleShapeType::Sphere;
  system->shape.radius = 2.0f;
  system->Emit(200);
  Bounds b = system->bounds();
  // The centres lie within 2 of x = 10, and the bounds also cover the particles' size, hence the
  // extra margin.
  EXPECT_LE(b.Max().x, 12.0f + system->main.startSize.max);
  EXPECT_GE(b.Min().x, 8.0f - system->main.startSize.max);

  // A narrow cone along +Z: after a second every particle is about 1 m further along Z.
  system->Clear();
  system->shape.type = ParticleShapeType::Cone;
  system->shape.radius = 0.0f;
  system->shape.angle = 10.0f;
  // Without size, the bounds cover the bare positions and can be compared closely.
  system->main.startSize = 0.0f;
  system->Emit(100);
  // Ends emission but lets the living particles move, so the bounds hold just the hundred emitted
  // by hand.
  system->Stop();
  system->Simulate(1.0f);
  b = system->bounds();
  // At speed 1, a particle on the axis reaches z = 1 and one at the 10 degree edge reaches cos 10°
  // = 0.985; the middle is about 0.99.
  EXPECT_NEAR(b.center.z, 0.99f, 0.02f);
  EXPECT_LT(b.extents.x, std::tan(10.0f * Mathf::Deg2Rad) + 0.01f);

  // On a mesh: on its surface, moving along its normals.
  const Mesh plane = Primitives::Plane(2, 2, 1);
  system->Clear();
  // Needed after the Stop above to set the system running again.
  system->Play();
  system->shape.type = ParticleShapeType::Mesh;
  // The shape keeps a pointer to the mesh, so the mesh must outlive any emission from it.
  system->shape.mesh = &plane;
  system->Emit(50);
  system->Stop();
  system->Simulate(1.0f);
  b = system->bounds();
  // The plane lies at y = 0 with its normals up, so one second at speed 1 lifts the particles to y
  // = 1. Being 2 wide around x = 10, it ends at 11.
  EXPECT_NEAR(b.Min().y, 1.0f, 1e-3f);
  EXPECT_NEAR(b.Max().y, 1.0f, 1e-3f);
  EXPECT_LE(b.Max().x, 11.0f + 1e-3f);
}

TEST_F(ParticleTest, TheSystemRunsOnTheWorldsScaledTime) {
  system->emission.rateOverTime = 60.0f;
  world.clock().timeScale = 0.0f;
  // Half a second of real time passes, but at scale 0 none of it reaches the system; at scale 1
  // the same frames give 60 * 0.5 = 30.
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(system->particleCount(), 0);
  world.clock().timeScale = 1.0f;
  for (int i = 0; i < 30; ++i) world.RunFrame(1.0f / 60.0f);
  EXPECT_NEAR(system->particleCount(), 30, 1);
}

TEST(TrailRenderer, RecordsPointsByDistanceAndDropsThemByAge) {
  World world;
  GameObject& o = world.CreateObject("visor");
  auto& trail = o.AddComponent<TrailRenderer>();
  trail.SetTime(0.5f);
  trail.SetMinVertexDistance(0.5f);
  // The object moves 0.1 per frame up to 0.9. A point follows at 0.5, and the next would be due at
  // 1.0, which it does not reach.
  for (int i = 0; i < 10; ++i) {
    o.transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});  // 0.9 m in ten frames
    world.RunFrame(1.0f / 60.0f);
  }
  EXPECT_EQ(trail.positionCount(), 2);  // at 0 and at 0.5
  EXPECT_FLOAT_EQ(trail.GetPosition(1).x, 0.5f);
  // Forty frames are about 0.67 s, longer than the 0.5 s a point lasts.
  for (int i = 0; i < 40; ++i) world.RunFrame(1.0f / 60.0f);  // standing still
  EXPECT_EQ(trail.positionCount(), 1);  // the old ones expired; the current spot stays
  // Without emission the current spot is no longer kept, so the last point expires too.
  trail.SetEmitting(false);
  for (int i = 0; i < 40; ++i) world.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(trail.positionCount(), 0);
  trail.SetEmitting(true);
  world.RunFrame(1.0f / 60.0f);
  trail.Clear();
  EXPECT_EQ(trail.positionCount(), 0);
}

}  // namespace
}  // namespace engine
