// Cost of entity tweens per frame against the same sequences built on the bare tween engine,
// both in one run:
//   - 500 entities each playing a looping sequence (move, scale, interval, callback) built with
//     Tweener's builders, stepped by whole frames of the world;
//   - the same 500 sequences built directly with engine::TweenEngine, attached to an identical
//     world (the baseline: what the entity layer adds is the difference);
//   - 50 of the 500 entities restarting a named scale animation every frame, as buttons do
//     (StopTween then Sequence), to show that starting and stopping stays off the heap;
//   - heap allocations per frame, counted by a replaced operator new (goal 0).
// The last lines print the ratios and the goals.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "framework/entities/Node.h"
#include "framework/entities/TweensManager.h"
#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"

namespace {
using orvane::bench::allocations;
}  // namespace

namespace {

using Orvane::Entities::Node;

constexpr int kEntities = 500;
constexpr int kRestarts = 50;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 120;

int callbacks = 0;

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

// 500 objects in a world, each with a Node.
struct Scene {
  engine::World world;
  std::vector<Node*> nodes;
  Scene() {
    world.MakeActive();
    nodes.reserve(kEntities);
    for (int i = 0; i < kEntities; ++i) nodes.push_back(&world.CreateObject("Entity").AddComponent<Node>());
  }
  void WarmUp() {
    for (int i = 0; i < kWarmUpFrames; ++i) world.RunFrame(kFrame);
  }
};

float Offset(int i) { return static_cast<float>(i % 17); }

void BM_Frame_EntitySequences(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kEntities; ++i) {
    Node& n = *scene.nodes[static_cast<std::size_t>(i)];
    n.Sequence({n.Move(1.0f, Offset(i), 1, 0), n.Scale(0.5f, 2.0f), n.Delay(0.25f), n.Finish([] { ++callbacks; }),
                n.Loops(-1, engine::LoopType::Yoyo)});
  }
  scene.WarmUp();
  const long before = allocations.load();
  for (auto _ : state) scene.world.RunFrame(kFrame);
  CountAllocations(state, before);
}

void BM_Frame_EngineSequences(benchmark::State& state) {
  Scene scene;
  engine::TweenEngine tweens;
  tweens.Attach(scene.world);
  for (int i = 0; i < kEntities; ++i) {
    engine::Transform& t = scene.nodes[static_cast<std::size_t>(i)]->transform();
    tweens.CreateSequence()
        .Append(engine::Move(tweens, t, engine::Vector3(Offset(i), 1, 0), 1.0f))
        .Append(engine::Scale(tweens, t, 2.0f, 0.5f))
        .AppendInterval(0.25f)
        .AppendCallback([] { ++callbacks; })
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  scene.WarmUp();
  const long before = allocations.load();
  for (auto _ : state) scene.world.RunFrame(kFrame);
  CountAllocations(state, before);
  tweens.Detach();
}

void BM_Frame_EntitySequencesWithRestarts(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < kEntities; ++i) {
    Node& n = *scene.nodes[static_cast<std::size_t>(i)];
    n.Sequence({n.Move(1.0f, Offset(i), 1, 0), n.Delay(0.25f), n.Loops(-1, engine::LoopType::Yoyo)});
  }
  int next = 0;
  auto restart = [&] {
    for (int k = 0; k < kRestarts; ++k) {
      Node& n = *scene.nodes[static_cast<std::size_t>(next)];
      next = (next + 1) % kEntities;
      n.StopTween(Node::buttonScaleAnimationTweenName, false);
      n.Sequence({n.Scale(0.2f, 0.9f), n.Name(Node::buttonScaleAnimationTweenName)});
    }
    scene.world.RunFrame(kFrame);
  };
  for (int i = 0; i < kWarmUpFrames; ++i) restart();
  const long before = allocations.load();
  for (auto _ : state) restart();
  CountAllocations(state, before);
}

BENCHMARK(BM_Frame_EngineSequences)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_EntitySequences)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_EntitySequencesWithRestarts)->Unit(benchmark::kMicrosecond);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter("allocs_per_frame");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto& r = reporter.results;
  if (r.count("BM_Frame_EngineSequences") == 0 || r.count("BM_Frame_EntitySequences") == 0 ||
      r.count("BM_Frame_EntitySequencesWithRestarts") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const auto& engineOnly = r["BM_Frame_EngineSequences"];
  const auto& entities = r["BM_Frame_EntitySequences"];
  const auto& restarts = r["BM_Frame_EntitySequencesWithRestarts"];
  std::printf("\n");
  std::printf("frame with %d looping sequences: entities %.1f us, bare engine %.1f us\n", kEntities,
              entities.ns / 1000.0, engineOnly.ns / 1000.0);
  std::printf("ratio entities / bare engine:                 %.2fx\n", entities.ns / engineOnly.ns);
  std::printf("frame with %d restarts of a named animation: %.1f us (%.2fx the plain entity frame)\n", kRestarts,
              restarts.ns / 1000.0, restarts.ns / entities.ns);
  std::printf("heap allocations per frame: entities %.2f, with restarts %.2f, bare engine %.2f  (goal 0)\n",
              entities.allocs, restarts.allocs, engineOnly.allocs);
  return 0;
}
