// Heap allocations of the tween engine in steady state, counted by replacing the global
// operator new for this test binary alone.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"

namespace {
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free on purpose; GCC's check cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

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
