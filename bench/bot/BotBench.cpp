// The bot's decision per frame on a level as full as the largest shipped one (300 things along a
// 400-unit track, four of them spinning bars): follow the moving obstacles, take the window ahead and
// choose the offset; and the dearest case, the frames before a spinning bar. Against the same
// choice over every thing of the level (no window), the baseline. The last lines print the figures, the ratio, the allocations and the goal.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "bench/common/SummaryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/bot/Steering.h"
#include "game/bot/TrackPlan.h"
#include "game/world/Obstacles.h"

namespace {

using namespace Orvane::Application::Bot;
using orvane::bench::allocations;

constexpr float kTrackLength = 400.0f;

struct Level {
  engine::World world;
  TrackPlan plan;

  Level() {
    std::vector<TrackThing> things;
    for (int i = 0; i < 300; ++i) {
      TrackThing t;
      t.distance = 5.0f + static_cast<float>(i) * (kTrackLength - 10.0f) / 300.0f;
      t.offset = std::sin(static_cast<float>(i) * 0.7f) * 2.5f;
      t.kind = i % 23 == 0 ? ThingKind::Obstacle : i % 41 == 0 ? ThingKind::Gate : ThingKind::Item;
      t.colorType = i % 3 == 0 ? 1 : 0;
      t.trackPoint = {0, 0, t.distance};
      t.side = {1, 0, 0};
      t.boxHalfSize = {0.5f, 0.5f, 0.5f};
      if (i % 75 == 10) {
        // A spinning bar six metres long across the road: the bot foresees its passage.
        engine::GameObject& hub = world.CreateObject("spinner");
        hub.transform().SetPosition({0, 0, t.distance});
        hub.SetActive(false);
        auto& spinner = hub.AddComponent<Orvane::Application::Entities::RotatingObstacle>();
        spinner.axis = {0, 1, 0};
        spinner.time = 1.2f;
        hub.SetActive(true);
        engine::GameObject& bar = world.CreateObject("bar", &hub.transform());
        bar.transform().SetLocalScale({6, 1, 1});
        t.object = &bar;
        t.moving = true;
        t.motion.mover = &spinner;
        t.forward = {0, 0, 1};
        t.boxHalfSize = {0.5f, 0.2f, 0.2f};
        t.kind = ThingKind::Obstacle;
      }
      things.push_back(t);
    }
    plan.Reset(std::move(things));
  }
};

Level& TheLevel() {
  static Level level;
  return level;
}

void CountAllocations(benchmark::State& state, long before) {
  state.counters["allocs_per_iter"] =
      static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_DecisionWithWindow(benchmark::State& state) {
  Level& level = TheLevel();
  const SteeringSettings settings;
  SteeringInput input;
  input.speed = 9.0f;  // a runner at full speed
  const long before = allocations.load();
  for (auto _ : state) {
    level.plan.Follow();
    const auto window =
        level.plan.Window(input.playerDistance - settings.lookBehind, input.playerDistance + settings.lookAhead);
    benchmark::DoNotOptimize(input.targetOffset = ChooseOffset(input, window, settings));
    input.playerDistance += 0.1f;  // a runner's frame
    if (input.playerDistance > kTrackLength) input.playerDistance = 0.0f;
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_DecisionWithWindow)->Unit(benchmark::kNanosecond);

// The dearest frames: a spinning bar a few metres ahead, its passage foreseen for every offset.
void BM_DecisionBeforeASpinner(benchmark::State& state) {
  Level& level = TheLevel();
  const SteeringSettings settings;
  SteeringInput input;
  input.speed = 9.0f;
  float spinner = 0.0f;
  for (const TrackThing& t : level.plan.things()) {
    if (t.motion.mover != nullptr) {
      spinner = t.distance;
      break;
    }
  }
  const long before = allocations.load();
  for (auto _ : state) {
    level.plan.Follow();
    // From six metres before it to beside it, a frame's step at a time.
    input.playerDistance = input.playerDistance < spinner - 6.0f || input.playerDistance > spinner
                               ? spinner - 6.0f
                               : input.playerDistance + 0.15f;
    const auto window =
        level.plan.Window(input.playerDistance - settings.lookBehind, input.playerDistance + settings.lookAhead);
    benchmark::DoNotOptimize(input.targetOffset = ChooseOffset(input, window, settings));
  }
  CountAllocations(state, before);
}
BENCHMARK(BM_DecisionBeforeASpinner)->Unit(benchmark::kNanosecond);

void BM_DecisionOverTheWholeLevel(benchmark::State& state) {
  Level& level = TheLevel();
  const SteeringSettings settings;
  SteeringInput input;
  input.speed = 9.0f;
  for (auto _ : state) {
    level.plan.Follow();
    // The plan's own things: the moving ones measured and watched by Follow, as in the window.
    const std::span<const TrackThing> whole = level.plan.things();
    benchmark::DoNotOptimize(input.targetOffset = ChooseOffset(input, whole, settings));
    input.playerDistance += 0.1f;
    if (input.playerDistance > kTrackLength) input.playerDistance = 0.0f;
  }
}
BENCHMARK(BM_DecisionOverTheWholeLevel)->Unit(benchmark::kNanosecond);

using orvane::bench::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  auto& r = reporter.results;
  if (r.count("BM_DecisionWithWindow") == 0 || r.count("BM_DecisionOverTheWholeLevel") == 0) {
    std::printf("(run every benchmark for the summary)\n");
    return 0;
  }
  const double windowed = r["BM_DecisionWithWindow"].ns, whole = r["BM_DecisionOverTheWholeLevel"].ns;
  std::printf("\n");
  std::printf("bot decision per frame:            %.2f us  (goal <= 20 us)\n", windowed / 1000.0);
  std::printf("the same over the whole level:     %.2f us\n", whole / 1000.0);
  std::printf("ratio whole level / window:        %.1fx\n", whole / windowed);
  std::printf("heap allocations per decision:     %.0f  (goal 0)\n", r["BM_DecisionWithWindow"].allocs);
  if (r.count("BM_DecisionBeforeASpinner") != 0) {
    std::printf("decision before a spinning bar:    %.2f us  (goal <= 20 us), %.0f allocations\n",
                r["BM_DecisionBeforeASpinner"].ns / 1000.0, r["BM_DecisionBeforeASpinner"].allocs);
  }
  return 0;
}
