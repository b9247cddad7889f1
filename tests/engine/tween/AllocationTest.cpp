// Heap allocations of the tween engine in steady state, counted by replacing the global
// operator new for this test binary alone.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"

// Every form of the global operator new counts into orvane::bench::allocations (linked in).
namespace {
using orvane::bench::allocations;
}

using namespace engine;

namespace {

// One busy frame's worth of work for entities: 100 button-like sequences of three tweens with an
// interval, callbacks and an id, and 300 tweens on their own; then played to the end.
struct Scene {
  World world;
  TweenEngine engine;
  std::vector<Transform*> objects;
  std::vector<float> values = std::vector<float>(300, 0.0f);
  int finished = 0;

  Scene() {
    for (int i = 0; i < 100; ++i) objects.push_back(&world.CreateObject("entity").transform());
  }

  void Round() {
    for (Transform* t : objects) {
      engine.CreateSequence()
          .Append(Move(engine, *t, {1, 2, 3}, 0.25f).SetEase(Ease::OutQuart))
          .Append(Scale(engine, *t, 1.2f, 0.25f))
          .Append(RotateBy(engine, *t, {0, 90, 0}, 0.25f))
          .AppendInterval(0.1f)
          .AppendCallback([this, t] { finished += t != nullptr ? 1 : 0; })
          .SetId("button.animation")
          .OnComplete([this] { ++finished; });
    }
    for (float& v : values) engine.To(Setter<float>::Field(v), 0.0f, 1.0f, 0.5f).SetEase(Ease::InOutSine);
    for (int frame = 0; frame < 60; ++frame) engine.Step(1.0f / 60.0f, 1.0f / 60.0f);
  }
};

}  // namespace

TEST(TweenAllocations, SteadyStateStartingAndSteppingAllocateNothing) {
  Scene scene;
  scene.Round();  // the pools settle
  const long before = allocations.load();
  scene.Round();
  scene.Round();
  EXPECT_EQ(allocations.load() - before, 0);
  EXPECT_EQ(scene.finished, 3 * 200);
  EXPECT_EQ(scene.engine.liveTweenCount(), 0u);
}

TEST(TweenAllocations, OnlyGrowingPastTheReservedCapacityAllocates) {
  TweenEngine engine;
  std::vector<float> values(engine.tweenCapacity() + 1, 0.0f);
  const long before = allocations.load();
  for (std::size_t i = 0; i + 1 < values.size(); ++i) engine.To(Setter<float>::Field(values[i]), 0.0f, 1.0f, 1.0f);
  EXPECT_EQ(allocations.load() - before, 0);
  engine.To(Setter<float>::Field(values.back()), 0.0f, 1.0f, 1.0f);
  EXPECT_GT(allocations.load() - before, 0);  // the counter sees the new block
}
